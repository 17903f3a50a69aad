#!/usr/bin/env python3
"""Builds the package of a build tree, unpacks it, checks that it holds every program, the README
and the example settings, and runs one program from it.

    paquete.py ARBOL --ejecutables A,B,... [--sufijo .exe] [--emulador CMD]
"""

import argparse
import glob
import os
import pathlib
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

from ejecucion import TOPE, correr, entorno

ENTRADA = b"+\n2\n3\n"
ESPERADO = "La suma de 2 y 3 es: 5"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("arbol")
    p.add_argument("--emulador", default="")
    p.add_argument("--ejecutables", required=True)
    p.add_argument("--sufijo", default="")
    a = p.parse_args()
    arbol = pathlib.Path(a.arbol)
    subprocess.run(["cpack", "--config", str(arbol / "CPackConfig.cmake")], cwd=arbol,
                   check=True, stdout=subprocess.DEVNULL)
    paquetes = sorted(glob.glob(str(arbol / "paquetes" / "*.tar.gz")) +
                      glob.glob(str(arbol / "paquetes" / "*.zip")))
    if not paquetes:
        print("FAIL: cpack made no package")
        return 1
    with tempfile.TemporaryDirectory() as t:
        paquete = paquetes[-1]
        if paquete.endswith(".zip"):
            with zipfile.ZipFile(paquete) as z:
                z.extractall(t)
        else:
            with tarfile.open(paquete) as z:
                z.extractall(t)  # our own package, made a moment ago
        raiz = next(pathlib.Path(t).iterdir())
        esperados = ["README.md", "bin/login.conf.ejemplo"]
        esperados += [f"bin/{n}{a.sufijo}" for n in a.ejecutables.split(",")]
        faltan = [n for n in esperados if not (raiz / n).is_file()]
        if faltan:
            print("FAIL: the package lacks", faltan)
            return 1
        programa = raiz / "bin" / f"calculadora{a.sufijo}"
        os.chmod(programa, 0o755)
        orden = a.emulador.split() + [str(programa)]
        r = correr(orden, a.emulador, input=ENTRADA, capture_output=True,
                   env=entorno(a.emulador), timeout=TOPE)
        if ESPERADO not in r.stdout.decode("utf-8", "replace") or r.returncode != 0:
            print("FAIL: the packaged program answered", r.stdout[-200:], r.returncode)
            return 1
        print("ok:", os.path.basename(paquete), "->", sorted(p.name for p in (raiz / "bin").iterdir()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
