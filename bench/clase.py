#!/usr/bin/env python3
"""How long comprobar --clase takes on a class of students who each hand in every exercise as
a C source: the plain C versions in bench/base/ (calculadora's for calculadora_menu too), one
copy per student, each made distinct by a comment of its own. Some students hand in what
learners do: a maxmin that spins once its input ends (its loop waits for scanf to give 0, and
at the end it gives EOF), a Python multiplo, and a Python maxmin that keeps reading after the
end of its input. Every source is compiled by the class mode and checked on its table.

Timed: the first run (nothing kept from before: the class's .comprobar is removed), the
second run of the same class (each result taken from what the first kept), and the first run
pinned to two cores when asked. Median of repeated runs each.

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

MULTIPLO_PY = """a = int(input("Inserte un número\\n> "))
b = int(input("Inserte otro número\\n> "))
es = a == 0 if b == 0 else (b == -1 or a % b == 0)
print(f"{a} es múltiplo de {b}" if es else f"{a} NO es múltiplo de {b}")
"""
# Reads on past the end of its input, as if it never came.
MAXMIN_PY = """numeros = []
while True:
    try:
        numeros.append(int(input()))
    except ValueError:
        break
    except EOFError:
        pass
print(min(numeros), max(numeros))
"""


def hacer_clase(carpeta, alumnos, programas):
    for n in range(alumnos):
        alumno = carpeta / f"alumno{n + 1:02}"
        alumno.mkdir(parents=True)
        for programa in programas:
            fuente = BASE / f"{programa}.c"
            if not fuente.exists():
                fuente = BASE / "calculadora.c"
            texto = fuente.read_text(encoding="utf-8")
            if programa == "maxmin" and n % 10 == 3:
                texto = texto.replace('scanf("%d", &x) == 1', 'scanf("%d", &x) != 0')
            if programa == "maxmin" and n % 10 == 7:
                (alumno / "maxmin.py").write_text(MAXMIN_PY, encoding="utf-8")
                continue
            if programa == "multiplo" and n % 5 == 1:
                (alumno / "multiplo.py").write_text(MULTIPLO_PY, encoding="utf-8")
                continue
            (alumno / f"{programa}.c").write_text(f"/* {alumno.name} */\n" + texto,
                                                  encoding="utf-8")


def medir(orden, repeticiones, cwd, olvidar):
    """The median wall time of `orden`, run `repeticiones` times; `olvidar`: with nothing
    kept from a run before."""
    tiempos = []
    for _ in range(repeticiones):
        if olvidar:
            shutil.rmtree(cwd / "clase" / ".comprobar", ignore_errors=True)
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
        primera, salida = medir(orden, a.repeticiones, t, olvidar=True)
        segunda, _ = medir(orden, a.repeticiones, t, olvidar=False)
        print(next(l for l in salida.splitlines() if l.startswith("Aislamiento") or
                   l.startswith("Sin aislamiento")))
        print(f"{a.alumnos} students x {len(programas)} programs, {os.cpu_count()} cores: "
              f"first run {primera:.2f} s, second run {segunda:.2f} s "
              f"({segunda / primera:.2f} of the first; median of {a.repeticiones})")
        if a.nucleos and shutil.which("taskset"):
            fijado, _ = medir(["taskset", "-c", a.nucleos] + orden + ["-j", "2"],
                              a.repeticiones, t, olvidar=True)
            print(f"first run pinned to cores {a.nucleos}: {fijado:.2f} s")
        pasan = next(l for l in salida.splitlines() if l.startswith("pasan"))
        print(" ".join(pasan.split()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
