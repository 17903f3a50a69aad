#!/usr/bin/env python3
"""Builds the package of a build tree, unpacks it and runs one program from it.

    paquete.py ARBOL [--emulador CMD]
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

ENTRADA = b"+\n2\n3\n"
ESPERADO = "La suma de 2 y 3 es: 5"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("arbol")
    p.add_argument("--emulador", default="")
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
        faltan = [n for n in ("README.md",) if not (raiz / n).exists()]
        programa = next(iter(sorted((raiz / "bin").glob("calculadora*"))), None)
        if faltan or programa is None:
            print("FAIL: the package lacks", faltan or "bin/calculadora")
            return 1
        os.chmod(programa, 0o755)
        env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        orden = (a.emulador.split() if a.emulador else []) + [str(programa)]
        r = subprocess.run(orden, input=ENTRADA, capture_output=True, env=env, timeout=30)
        if ESPERADO not in r.stdout.decode("utf-8", "replace") or r.returncode != 0:
            print("FAIL: the packaged program answered", r.stdout[-200:], r.returncode)
            return 1
        print("ok:", os.path.basename(paquete), "->", sorted(p.name for p in (raiz / "bin").iterdir()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
