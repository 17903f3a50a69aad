#!/usr/bin/env python3
"""How long comprobar --clase takes on a class of students who each hand in every exercise as
a C source: the plain C versions in bench/base/ (calculadora's for calculadora_menu too), one
copy per student, each made distinct by a comment of its own. Every source is compiled by the
class mode and checked on its table. The median wall time of repeated runs, and the same
pinned to the first two cores when asked.

    bench/clase.py [--alumnos 30] [--repeticiones 3] [--nucleos 0,1] [--arbol build/linux]
"""

import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RAIZ = pathlib.Path(__file__).resolve().parent.parent
BASE = RAIZ / "bench" / "base"


def hacer_clase(carpeta, alumnos, programas):
    for n in range(alumnos):
        alumno = carpeta / f"alumno{n + 1:02}"
        alumno.mkdir(parents=True)
        for programa in programas:
            fuente = BASE / f"{programa}.c"
            if not fuente.exists():
                fuente = BASE / "calculadora.c"
            (alumno / f"{programa}.c").write_text(
                f"/* {alumno.name} */\n" + fuente.read_text(encoding="utf-8"), encoding="utf-8")


def medir(orden, repeticiones, cwd):
    tiempos = []
    for _ in range(repeticiones):
        inicio = time.monotonic()
        r = subprocess.run(orden, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        tiempos.append(time.monotonic() - inicio)
        if r.returncode != 0:
            sys.exit(f"comprobar ended with {r.returncode}\n{r.stderr.decode()}")
    return statistics.median(tiempos), r.stdout.decode("utf-8", "replace")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--alumnos", type=int, default=30)
    p.add_argument("--repeticiones", type=int, default=3)
    p.add_argument("--nucleos", default="0,1", help="cores for the pinned run; '' for none")
    p.add_argument("--arbol", default=str(RAIZ / "build" / "linux"))
    a = p.parse_args()
    arbol = pathlib.Path(a.arbol)
    comprobar = arbol / "comprobar" / "comprobar"
    programas = sorted(d.stem for d in (arbol / "share" / "consolas-es" / "casos").glob("*.json"))
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", a.alumnos, programas)
        orden = [str(comprobar), "--clase", "clase"]
        todos, salida = medir(orden, a.repeticiones, t)
        print(salida.splitlines()[1])
        print(f"{a.alumnos} students x {len(programas)} programs, {os.cpu_count()} cores: "
              f"{todos:.2f} s (median of {a.repeticiones})")
        if a.nucleos and shutil.which("taskset"):
            fijado, _ = medir(["taskset", "-c", a.nucleos] + orden + ["-j", "2"],
                              a.repeticiones, t)
            print(f"pinned to cores {a.nucleos}: {fijado:.2f} s")
        ultima = salida.rstrip().splitlines()[-1]
        print(ultima)
    return 0


if __name__ == "__main__":
    sys.exit(main())
