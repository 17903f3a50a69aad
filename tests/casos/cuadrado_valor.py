"""cuadrado_valor: one whole number, then main writes its square, wrapped to 32 bits."""

from cuadrados import casos

RESUMEN = "el cuadrado de un entero, calculado por una función y escrito por main"

FINES_DE_PREGUNTA = ("> ",)
# The statement names the type the square wraps in.
ENUNCIADO = ("int",)
CASOS = casos("Ingrese un número.\n> ", "\nEl cuadrado de {} es {}.\n")
