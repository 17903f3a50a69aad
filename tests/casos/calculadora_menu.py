"""calculadora_menu: the same dialogue as calculadora, its banner written by menu."""

from calculadora import CASOS  # noqa: F401
