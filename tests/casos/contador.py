"""contador: the numbers 1 to 100 on one line, each followed by a comma and a blank."""

from caso import Caso

RESUMEN = "cuenta del 1 al 100 en una línea"

LINEA = "".join(f"{n}, " for n in range(1, 101))
assert len(LINEA) == 392

CASOS = [
    Caso("uno_a_cien", "", LINEA + "\n"),
    # Nothing is read: typed input changes nothing.
    Caso("ignora_la_entrada", "5\n", LINEA + "\n"),
]
