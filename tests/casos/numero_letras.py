"""numero_letras: a whole number from 1 to 10, then its Spanish name or the refusal."""

from caso import LECTURA_FALLIDA, SCANF_RESTO, Caso

RESUMEN = "el nombre en español de un número del 1 al 10"

PREGUNTA = "Ingrese un número entre 1 y 10\n> "
FINES_DE_PREGUNTA = ("> ",)
RECHAZO = "el número ingresado no es válido"
NOMBRES = ["uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez"]

CASOS = (
    [Caso(f"nombre_{n}", f"{n}\n", PREGUNTA + NOMBRES[n - 1] + "\n") for n in range(1, 11)]
    + [Caso(f"rechazo_{n}".replace("-", "m"), f"{n}\n", PREGUNTA + RECHAZO + "\n")
       for n in (0, -3, 11, 2147483647, -2147483648)]
    + [
        Caso("segundo_numero_ignorado", "3 4\n", PREGUNTA + "tres\n", etiquetas=(SCANF_RESTO,)),
        Caso("no_numerico", "tres\n", PREGUNTA + RECHAZO + "\n", eleccion=LECTURA_FALLIDA),
        Caso("sin_entrada", "", PREGUNTA + RECHAZO + "\n", eleccion=LECTURA_FALLIDA),
    ]
)
