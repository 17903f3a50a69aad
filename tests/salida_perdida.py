#!/usr/bin/env python3
"""Runs a program with standard output that cannot be written, a full device (/dev/full) and a
pipe whose reader has gone, on the input of every case of its table (or on no input): a run that
should have written something must end with status 3, the status for lost output, never 0, and
without a word on standard error. A case that writes nothing keeps its own status.

    salida_perdida.py PROGRAMA [TABLA]
"""

import os
import sys

from ejecucion import Caso, a_bytes, cargar, ejecutar

ESTADO_SALIDA_PERDIDA = 3
ESPERA = 20


def dispositivo_lleno(programa, caso):
    with open("/dev/full", "wb") as lleno:
        return ejecutar(programa, caso, a_bytes(caso.entrada), ESPERA, stdout=lleno)


def tuberia_cerrada(programa, caso):
    lector, escritor = os.pipe()
    os.close(lector)
    try:
        return ejecutar(programa, caso, a_bytes(caso.entrada), ESPERA, stdout=escritor)
    finally:
        os.close(escritor)


def main(programa, tabla=None):
    casos, _ = cargar(tabla)
    fallos = []
    corridas = 0
    for caso in casos or [Caso("sin_entrada", "", "x")]:
        esperado = ESTADO_SALIDA_PERDIDA if a_bytes(caso.salida) else caso.estado
        for salida in (dispositivo_lleno, tuberia_cerrada):
            corridas += 1
            r = salida(programa, caso)
            if r is None:
                fallos.append(f"{caso.nombre}, {salida.__name__}: still running after {ESPERA} s")
            elif r.returncode != esperado or r.stderr:
                fallos.append(f"{caso.nombre}, {salida.__name__}: exit status {r.returncode}, "
                              f"expected {esperado}; standard error {r.stderr[:500]!r}")
    print(f"{corridas} runs with output lost, {len(fallos)} failed")
    for f in fallos:
        print("FAIL:", f)
    return 1 if fallos else 0


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
