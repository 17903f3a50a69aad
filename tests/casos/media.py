"""media: up to two reals, a zero ending them early, and their mean with two decimals; no data
gives the sign-set NaN of 0/0."""

from caso import EMPATE_C, LECTURA_FALLIDA, NAN_C, REALES_C, SCANF_INF, SCANF_LINEA, Caso

RESUMEN = "la media de hasta dos números reales, con dos decimales; un 0 termina antes"

INICIO = "Ingrese hasta 2 datos (ingrese 0 para terminar)\n"
FINES_DE_PREGUNTA = ("> ",)
# The statement names the data's type and the mean's format.
ENUNCIADO = ("float", "%.2f")


def dialogo(preguntas, media):
    return INICIO + "> " * preguntas + f"La media de todos los datos es: {media}\n"


CASOS = [
    Caso("dos_enteros", "3\n4\n", dialogo(2, "3.50")),
    Caso("tercer_dato_sin_pregunta", "3 4 5\n", dialogo(2, "3.50"), etiquetas=(SCANF_LINEA,)),
    Caso("decimales", "2.5\n3\n", dialogo(2, "2.75")),
    Caso("negativos", "-3\n-4.5\n", dialogo(2, "-3.75")),
    # An exact tie in the second decimal goes to the even digit.
    Caso("empate_a_par", "0.125\n0\n", dialogo(2, "0.12"), etiquetas=(EMPATE_C,)),
    Caso("cero_termina", "5\n0\n", dialogo(2, "5.00")),
    Caso("precision_simple", "16777217\n0\n", dialogo(2, "16777216.00"), etiquetas=(REALES_C,)),
    Caso("cero_primero", "0\n4\n", dialogo(1, "-nan"), etiquetas=(NAN_C,)),
    Caso("cero_negativo_primero", "-0\n4\n", dialogo(1, "-nan"), etiquetas=(NAN_C,)),
    Caso("nan_cuenta_como_dato", "nan\n4\n", dialogo(2, "nan"), etiquetas=(SCANF_INF, NAN_C)),
    Caso("no_numero_primero", "abc\n", dialogo(1, "-nan"), eleccion=LECTURA_FALLIDA),
    Caso("no_numero_segundo", "7 abc\n", dialogo(2, "7.00"), eleccion=LECTURA_FALLIDA,
         etiquetas=(SCANF_LINEA,)),
    Caso("sin_entrada", "", dialogo(1, "-nan"), eleccion=LECTURA_FALLIDA),
]
