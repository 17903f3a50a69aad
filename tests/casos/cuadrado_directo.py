"""cuadrado_directo: one whole number, then square writes it squared, wrapped to 32 bits."""

from cuadrados import casos

CASOS = casos("Inserte un número: ", "\nEl cuadrado de {} es {}\n")
