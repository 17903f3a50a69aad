"""cuadrado_directo: one whole number, then square writes it squared, wrapped to 32 bits."""

from cuadrados import casos

RESUMEN = "el cuadrado de un entero, escrito por la misma función que lo calcula"

FINES_DE_PREGUNTA = (": ",)
# The statement names the type the square wraps in.
ENUNCIADO = ("int",)
CASOS = casos("Inserte un número: ", "\nEl cuadrado de {} es {}\n")
