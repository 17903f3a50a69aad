#!/usr/bin/env python3
"""How long comprobar takes to run each case table against our own programs: the median wall
time of repeated runs of `comprobar --estricto PROGRAM EXECUTABLE`, and its cases per second.

    bench/tablas.py [--repeticiones N] [--arbol build/linux]      (after building that tree)

A Windows tree (build/windows) is run under Wine, with its quiet environment, after a first
run that starts Wine's server.
"""

import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import time

from medir import entorno_wine

RAIZ = pathlib.Path(__file__).resolve().parent.parent


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--repeticiones", type=int, default=5)
    p.add_argument("--arbol", default=str(RAIZ / "build" / "linux"))
    a = p.parse_args()
    arbol = pathlib.Path(a.arbol)
    windows = (arbol / "comprobar" / "comprobar.exe").is_file()
    sufijo = ".exe" if windows else ""
    antes = ["wine"] if windows else []
    env = dict(os.environ, **entorno_wine(arbol)) if windows else dict(os.environ)
    comprobar = arbol / "comprobar" / f"comprobar{sufijo}"
    if windows:
        subprocess.run(antes + [comprobar, "--lista"], stdout=subprocess.DEVNULL, env=env)
    total = 0.0
    print(f"{'table':18} {'cases':>5} {'median s':>9} {'cases/s':>8}")
    for datos in sorted((arbol / "share" / "consolas-es" / "casos").glob("*.json")):
        programa = datos.stem
        casos = len(json.loads(datos.read_text(encoding="utf-8"))["casos"])
        ejecutable = next(p for p in arbol.glob(f"*/{programa}{sufijo}") if p.is_file())
        tiempos = []
        for _ in range(a.repeticiones):
            inicio = time.monotonic()
            r = subprocess.run(antes + [comprobar, "--estricto", programa, ejecutable],
                               stdout=subprocess.DEVNULL, env=env)
            tiempos.append(time.monotonic() - inicio)
            if r.returncode != 0:
                sys.exit(f"{programa}: comprobar ended with {r.returncode}")
        mediana = statistics.median(tiempos)
        total += mediana
        print(f"{programa:18} {casos:5} {mediana:9.3f} {casos / mediana:8.0f}")
    print(f"{'all':18} {'':5} {total:9.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
