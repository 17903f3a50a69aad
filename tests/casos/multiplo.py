"""multiplo: two whole numbers, then whether the first is a multiple of the second."""

from caso import LECTURA_FALLIDA, SCANF_LINEA, Caso

RESUMEN = "si el primero de dos enteros es múltiplo del segundo"
DIVISOR = "la respuesta con el divisor 0, o con el menor entero y -1"

PREGUNTAS = "Inserte un número\n> Inserte otro número\n> "
FINES_DE_PREGUNTA = ("> ",)


def es(a, b, **opciones):
    return Caso(f"multiplo_{a}_{b}".replace("-", "m"), f"{a}\n{b}\n",
                PREGUNTAS + f"{a} es múltiplo de {b}\n", **opciones)


def no_es(a, b, **opciones):
    return Caso(f"no_multiplo_{a}_{b}".replace("-", "m"), f"{a}\n{b}\n",
                PREGUNTAS + f"{a} NO es múltiplo de {b}\n", **opciones)


CASOS = [
    es(12, 4),
    no_es(12, 5),
    # The sign of either number does not change the answer.
    es(-12, 4),
    es(12, -4),
    es(-12, -4),
    no_es(-13, 4),
    no_es(13, -4),
    # Not symmetric.
    no_es(4, 12),
    es(0, 7),
    # Only 0 is a multiple of 0.
    es(0, 0, eleccion=DIVISOR),
    no_es(5, 0, eleccion=DIVISOR),
    no_es(-2147483648, 0, eleccion=DIVISOR),
    # The remainder is 0 although the quotient 2^31 does not fit.
    es(-2147483648, -1, eleccion=DIVISOR),
    es(2147483647, -1),
    es(-2147483648, 2),
    no_es(2147483647, -2147483648),
    es(-2147483648, -2147483648),
    Caso("misma_linea", "21 7", PREGUNTAS + "21 es múltiplo de 7\n", etiquetas=(SCANF_LINEA,)),
    # The letter stays unread, so the second read fails on it too: both numbers are 0.
    Caso("no_numerico", "a\n4\n", PREGUNTAS + "0 es múltiplo de 0\n",
         eleccion=LECTURA_FALLIDA),
    Caso("segundo_no_numerico", "9\nx\n", PREGUNTAS + "9 NO es múltiplo de 0\n",
         eleccion=LECTURA_FALLIDA),
    Caso("sin_entrada", "", PREGUNTAS + "0 es múltiplo de 0\n", eleccion=LECTURA_FALLIDA),
]
