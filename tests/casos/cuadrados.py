"""The squares both square programs are tried on; each table adds its own prompt and line."""

from caso import ENTEROS_C, LECTURA_FALLIDA, Caso

# name, number, its square wrapped to 32 bits, input when it is not the number itself
FILAS = [
    ("cinco", 5, 25, None),
    ("negativo", -5, 25, None),
    ("cero", 0, 0, None),
    # The largest square that fits, then the first ones that wrap.
    ("mayor_que_cabe", 46340, 2147395600, None),
    ("primero_que_envuelve", 46341, -2147479015, None),
    ("negativo_que_envuelve", -46341, -2147479015, None),
    ("dos_a_la_16", 65536, 0, None),
    ("maximo", 2147483647, 1, None),
    ("minimo", -2147483648, 0, None),
    ("no_numerico", 0, 0, "x\n"),
    ("sin_entrada", 0, 0, ""),
]


# Where C's 32-bit integers wrap; another language's whole numbers do not.
ENVUELVEN = {"primero_que_envuelve", "negativo_que_envuelve", "dos_a_la_16", "maximo", "minimo"}


def casos(pregunta, linea):
    """One case per row: `linea` is filled with the number and its square."""
    return [Caso(nombre, f"{numero}\n" if entrada is None else entrada,
                 pregunta + linea.format(numero, cuadrado),
                 eleccion=None if entrada is None else LECTURA_FALLIDA,
                 etiquetas=(ENTEROS_C,) if nombre in ENVUELVEN else ())
            for nombre, numero, cuadrado, entrada in FILAS]
