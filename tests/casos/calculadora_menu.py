"""calculadora_menu: the same dialogue as calculadora, its banner written by menu."""

from calculadora import CASOS, EJEMPLOS, ENUNCIADO  # noqa: F401

RESUMEN = "la misma calculadora, con el menú escrito por su propia función"
