"""maxmin: whole numbers until something else, each echoed and followed by a prompt, then the
smallest and the largest; the store holds 100 and a full store ends the reading."""

from caso import SCANF_LINEA, Caso

RESUMEN = "repite enteros hasta que se teclea otra cosa; luego el menor y el mayor"
MAS_DE_CIEN = "qué se hace con los números que pasan de 100"
NINGUNO = "el valor que se informa cuando no se leyó ningún número"

FINES_DE_PREGUNTA = ("> ",)
INICIO = "Ingrese menos de 100 números. Cuándo haya terminado, ingrese un carácter.\n> "


def dialogo(numeros, menor, mayor):
    # The first result line follows the last prompt on the same line.
    ecos = "".join(f"Has ingresado: {n}\n> " for n in numeros)
    return INICIO + ecos + f"Número más chico: {menor}\nNúmero más grande: {mayor}\n"


CIEN = [(i * 37) % 100 - 50 for i in range(100)]  # -50 to 49, not in order


def por_linea(numeros, fin="x\n"):
    return "".join(f"{n}\n" for n in numeros) + fin


# Every path is typed one number a line, as any language reads it, and again as scanf takes
# several from one line.
CASOS = [
    Caso("uno_por_linea", "5\n-3\n12\nx\n", dialogo([5, -3, 12], -3, 12)),
    Caso("negativos_por_linea", por_linea([-4, -9, -1], ".\n"), dialogo([-4, -9, -1], -9, -1)),
    Caso("repetidos_y_extremos_por_linea",
         por_linea([3, -2147483648, 3, 2147483647, -2147483648], "q\n"),
         dialogo([3, -2147483648, 3, 2147483647, -2147483648], -2147483648, 2147483647)),
    # The end of input ends the numbers as a letter does.
    Caso("termina_la_entrada_por_linea", "8\n2\n", dialogo([8, 2], 2, 8), fin_de_entrada=True),
    Caso("signo_suelto_por_linea", "4\n-\n6\n", dialogo([4], 4, 4)),
    Caso("cien_por_linea", por_linea(CIEN), dialogo(CIEN, -50, 49)),
    Caso("varios_en_una_linea", "5 -3 12 x", dialogo([5, -3, 12], -3, 12),
         etiquetas=(SCANF_LINEA,)),
    Caso("un_numero", "7\nz\n", dialogo([7], 7, 7)),
    Caso("solo_negativos", "-4 -9 -1 .", dialogo([-4, -9, -1], -9, -1), etiquetas=(SCANF_LINEA,)),
    Caso("repetidos_y_extremos", "3 -2147483648 3 2147483647 -2147483648 q",
         dialogo([3, -2147483648, 3, 2147483647, -2147483648], -2147483648, 2147483647),
                 etiquetas=(SCANF_LINEA,)),
    Caso("termina_la_entrada", "8 2", dialogo([8, 2], 2, 8), etiquetas=(SCANF_LINEA,)),
    Caso("signo_suelto", "4 - 6\n", dialogo([4], 4, 4), etiquetas=(SCANF_LINEA,)),
    Caso("cien_y_letra", " ".join(map(str, CIEN)) + " x\n", dialogo(CIEN, -50, 49),
         etiquetas=(SCANF_LINEA,)),
    # The extremes come after the first hundred: reading them would change the result.
    Caso("mas_de_cien", " ".join(map(str, CIEN + [-999, 999, 5])) + "\n",
         dialogo(CIEN, -50, 49), eleccion=MAS_DE_CIEN, etiquetas=(SCANF_LINEA,)),
    Caso("ningun_numero", "x\n", dialogo([], 0, 0), eleccion=NINGUNO),
    Caso("sin_entrada", "", dialogo([], 0, 0), eleccion=NINGUNO),
]
