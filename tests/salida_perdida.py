#!/usr/bin/env python3
"""Runs a program with standard output that cannot be written, a full device (/dev/full) and a
pipe whose reader has gone (a Windows program under Wine too), on the input of every case of its table (or on no input): a run that
should have written something must end with status 3, the status for lost output, never 0, and
without a word on standard error. A case that writes nothing keeps its own status.

    salida_perdida.py [--emulador CMD] PROGRAMA [TABLA]
"""

import argparse
import sys

from ejecucion import SIN_SALIDA, Caso, a_bytes, cargar, demora, ejecutar, entrada_de, informe

ESTADO_SALIDA_PERDIDA = 3


def main(programa, tabla, emulador):
    casos, _ = cargar(tabla, "windows" if emulador else "linux")
    fallos = []
    corridas = 0
    for caso in casos or [Caso("sin_entrada", "", "x")]:
        esperado = ESTADO_SALIDA_PERDIDA if a_bytes(caso.salida) else caso.estado
        for salida in SIN_SALIDA:
            corridas += 1
            r = salida(lambda stdout: ejecutar(programa, caso, entrada_de(caso, bool(emulador)),
                                               stdout=stdout, emulador=emulador))
            problemas = [demora(r)] if demora(r) else []
            if r is not None and (r.returncode != esperado or r.stderr):
                problemas.append(f"exit status {r.returncode}, expected {esperado}; standard "
                                 f"error {r.stderr[:500]!r}")
            if problemas:
                fallos.append(f"{caso.nombre}, {salida.__name__}: " + "; ".join(problemas))
    print(f"{corridas} runs with output lost")
    return informe(fallos, corridas)


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("programa")
    p.add_argument("tabla", nargs="?")
    a = p.parse_args()
    sys.exit(main(a.programa, a.tabla, a.emulador))
