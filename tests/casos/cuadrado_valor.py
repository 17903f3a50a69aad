"""cuadrado_valor: one whole number, then main writes its square, wrapped to 32 bits."""

from caso import Caso

PREGUNTA = "Ingrese un número.\n> "


def cuadrado(nombre, numero, resultado, entrada=None):
    return Caso(nombre, f"{numero}\n" if entrada is None else entrada,
                PREGUNTA + f"\nEl cuadrado de {numero} es {resultado}.\n")


CASOS = [
    cuadrado("cinco", 5, 25),
    cuadrado("negativo", -5, 25),
    cuadrado("cero", 0, 0),
    # The largest square that fits, then the first ones that wrap.
    cuadrado("mayor_que_cabe", 46340, 2147395600),
    cuadrado("primero_que_envuelve", 46341, -2147479015),
    cuadrado("negativo_que_envuelve", -46341, -2147479015),
    cuadrado("dos_a_la_16", 65536, 0),
    cuadrado("maximo", 2147483647, 1),
    cuadrado("minimo", -2147483648, 0),
    cuadrado("no_numerico", 0, 0, entrada="x\n"),
    cuadrado("sin_entrada", 0, 0, entrada=""),
]
