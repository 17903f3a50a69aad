"""calculadora: banner, operator byte, two reals, one result line or the refusal."""

from caso import (EMPATE_C, ENTEROS_C, LECTURA_FALLIDA, NAN_C, REALES_C, SCANF_HEX, SCANF_INF,
                  SCANF_LINEA, Caso)

RESUMEN = "suma, resta, multiplica o divide dos números elegidos en un menú"

ARTE = [
    "           _            _           _       ",
    "  ___ __ _| | ___ _   _| | __ _  __| | ___  _ __ __ _ ",
    " / __/ _` | |/ __| | | | |/ _` |/ _` |/ _ \\| '__/ _` |",
    "| (_| (_| | | (__| |_| | | (_| | (_| | (_) | | | (_| |",
    " \\___\\__,_|_|\\___|\\__,_|_|\\__,_|\\__,_|\\___/|_|  \\__,_|",
    " " * 54,
]
BANNER = (
    "".join(linea + "\n" for linea in ARTE)
    + "== SELECCIONE UNA OPERACIÓN ==\n\n"
    + "[+] Suma\n[-] Resta\n[*] Multiplicación\n[/] Division\n"
    + "\n> "
)
PREGUNTAS = "Ingrese un número\n> Ingrese otro número\n> \n"
RECHAZO = "[!] Operación no válida.\n"
FINES_DE_PREGUNTA = ("> ",)
# What the statement must say of the computation, each as code, and its worked examples of what
# the integers kept in a float give.
ENUNCIADO = ("float", "int", "-2147483648", "%.0f", "%.1f")
EJEMPLOS = ("La suma de 16777216 y 1 es: 16777216", "La diferencia de inf y 1 es: 2147483648")


def dialogo(resultado):
    return BANNER + PREGUNTAS + resultado


CASOS = [
    Caso("suma_redondea_operandos", "+\n2.7\n2.7\n", dialogo("La suma de 3 y 3 es: 4\n")),
    Caso("suma_empates_pares", "+\n2.5\n0.5\n", dialogo("La suma de 2 y 0 es: 2\n"),
         etiquetas=(EMPATE_C,)),
    Caso("suma_cero_negativo", "+\n-0.4\n0\n", dialogo("La suma de -0 y 0 es: 0\n")),
    Caso("suma_fuera_de_rango", "+\n3e9\n1\n",
         dialogo("La suma de 3000000000 y 1 es: -2147483648\n"), etiquetas=(ENTEROS_C,)),
    Caso("suma_envuelve_y_redondea", "+\n2147483520\n1000\n",
         dialogo("La suma de 2147483520 y 1000 es: -2147482752\n"),
         etiquetas=(ENTEROS_C, REALES_C)),
    Caso("suma_pierde_cifras", "+\n16777216\n1\n",
         dialogo("La suma de 16777216 y 1 es: 16777216\n"), etiquetas=(REALES_C,)),
    Caso("suma_hexadecimal", "+\n0x10\n1\n", dialogo("La suma de 16 y 1 es: 17\n"),
         etiquetas=(SCANF_HEX,)),
    Caso("operador_pegado_al_numero", "+5\n3\n", dialogo("La suma de 5 y 3 es: 8\n"),
         etiquetas=(SCANF_LINEA,)),
    Caso("resta_trunca_hacia_cero", "-\n-2.7\n0\n", dialogo("La diferencia de -3 y 0 es: -2\n")),
    Caso("resta_de_infinito", "-\ninf\n1\n",
         dialogo("La diferencia de inf y 1 es: 2147483648\n"), etiquetas=(ENTEROS_C, SCANF_INF)),
    Caso("producto_negativo", "*\n6\n-7.5\n", dialogo("El producto de 6 y -8 es: -42\n")),
    Caso("producto_envuelve", "*\n65536\n65536\n", dialogo("El producto de 65536 y 65536 es: 0\n"),
         etiquetas=(ENTEROS_C,)),
    Caso("producto_de_nan", "*\nNaN\n2\n", dialogo("El producto de nan y 2 es: 0\n"),
         etiquetas=(ENTEROS_C, SCANF_INF)),
    Caso("division_fraccion", "/ 7 2", dialogo("7 entre 2 es: 3.5\n"), etiquetas=(SCANF_LINEA,)),
    Caso("division_negativa", "/\n-7\n2\n", dialogo("-7 entre 2 es: -3.5\n")),
    Caso("division_trunca_divisor", "/\n7.9\n2.9\n", dialogo("8 entre 3 es: 4.0\n")),
    Caso("division_por_cero", "/\n5\n0\n", dialogo("5 entre 0 es: inf\n")),
    Caso("division_negativa_por_cero", "/\n-5\n0\n", dialogo("-5 entre 0 es: -inf\n")),
    Caso("division_divisor_redondeado", "/\n5\n0.6\n", dialogo("5 entre 1 es: inf\n")),
    Caso("cero_entre_cero", "/\n0\n0\n", dialogo("0 entre 0 es: -nan\n"), etiquetas=(NAN_C,)),
    Caso("operador_blanco", " +\n5\n7\n", dialogo(RECHAZO)),
    Caso("operador_desconocido", "x\n1\n2\n", dialogo(RECHAZO)),
    Caso("operando_no_numerico", "+\nabc\n", dialogo("La suma de 0 y 0 es: 0\n"),
         eleccion=LECTURA_FALLIDA),
    Caso("sin_entrada", "", dialogo(RECHAZO), eleccion=LECTURA_FALLIDA),
]
