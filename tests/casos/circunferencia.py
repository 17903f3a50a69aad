"""circunferencia: a radius, then the area and the perimeter with two decimals."""

import ctypes

from caso import LECTURA_FALLIDA, REALES_C, SCANF_INF, Caso

RESUMEN = "el área y el perímetro de un círculo a partir de su radio"

PREGUNTA = "Ingrese el radio de su circunferencia.\n> "
FINES_DE_PREGUNTA = ("> ",)
# π and 2·π as the program writes them, in double precision: the radio read as a float is
# widened, each measure computed in double and narrowed to float before it is written.
PI, DOS_PI = "3.1416", "6.2832"
# What the statement must say of the computation, each as code.
ENUNCIADO = (PI, DOS_PI, "float", "double", "%.2f")


def simple(x):
    return ctypes.c_float(x).value


def medidas(nombre, entrada, area, perimetro, **opciones):
    # The values written are those the computation gives.
    r = simple(float(entrada)) if entrada.strip() not in ("", "r") else 0.0
    assert (f"{simple(float(PI) * r * r):.2f}", f"{simple(float(DOS_PI) * r):.2f}") == \
        (area, perimetro), nombre
    return Caso(nombre, entrada,
                PREGUNTA + f"El área es: {area}\nEl perímetro es: {perimetro}\n", **opciones)


CASOS = [
    medidas("radio_1", "1\n", "3.14", "6.28"),
    medidas("radio_2", "2\n", "12.57", "12.57"),
    medidas("radio_10", "10\n", "314.16", "62.83"),
    medidas("radio_medio", "0.5\n", "0.79", "3.14"),
    medidas("radio_negativo", "-1\n", "3.14", "-6.28"),
    medidas("cero_negativo", "-0\n", "0.00", "-0.00"),
    # The area is narrowed from double precision: 3.1416e38 still fits, 3.1416e40 does not.
    medidas("area_grande", "1e19\n", "314160002555288160270919376188467052544.00",
            "62832000987585052672.00", etiquetas=(REALES_C,)),
    medidas("area_infinita", "1e20\n", "inf", "628319983487571460096.00", etiquetas=(REALES_C,)),
    # A perimeter just above the largest float rounds down to it; a little more is infinite.
    medidas("perimetro_redondea_al_maximo", "5.41574918e37\n", "inf",
            "340282346638528859811704183484516925440.00", etiquetas=(REALES_C,)),
    medidas("perimetro_infinito", "-5.41574969e37\n", "inf", "-inf", etiquetas=(REALES_C,)),
    medidas("radio_infinito", "inf\n", "inf", "inf", etiquetas=(SCANF_INF,)),
    medidas("no_numerico", "r\n", "0.00", "0.00", eleccion=LECTURA_FALLIDA),
    medidas("sin_entrada", "", "0.00", "0.00", eleccion=LECTURA_FALLIDA),
]
