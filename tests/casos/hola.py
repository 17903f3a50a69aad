"""hola: one greeting line, whatever is typed."""

from caso import Caso

RESUMEN = "escribe «Hola, mundo!»"

CASOS = [
    Caso("sin_entrada", "", "Hola, mundo!\n"),
    Caso("con_entrada", "adiós\n1 2 3\n", "Hola, mundo!\n"),
]
