#!/usr/bin/env python3
"""comprobar's rooms as layers: a file includes its own room's headers and those of the rooms
under it, never one above, so no arrow goes back up; main, in the top folder, stands over all,
and no room includes anything of the top folder's.

    capas.py CARPETA      CARPETA is comprobar/
"""

import pathlib
import re
import sys

from ejecucion import Comprobaciones

# From the bottom up: the system's primitives, the visible forms, the tables, a run, the
# verdicts, the command line, the class, the modes.
CAPAS = ["sistema", "visible", "casos", "corrida", "juicio", "opciones", "clase", "modos"]
INCLUIR = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main(carpeta):
    c = Comprobaciones()
    # A folder with no source of comprobar's is no room (one left empty by a move).
    salas = sorted(d.name for d in carpeta.iterdir()
                   if d.is_dir() and any(f.suffix in (".h", ".cpp") for f in d.rglob("*")))
    for sala in salas:
        c.comprobar(sala in CAPAS, f"{sala}/ has no place among the layers {CAPAS}")
    for archivo in sorted(carpeta.rglob("*")):
        if archivo.suffix not in (".h", ".cpp"):
            continue
        propia = archivo.relative_to(carpeta).parts
        nivel = CAPAS.index(propia[0]) if len(propia) > 1 and propia[0] in CAPAS else len(CAPAS)
        for incluido in INCLUIR.findall(archivo.read_text(encoding="utf-8")):
            partes = pathlib.PurePosixPath(incluido).parts
            nombre = f"{'/'.join(propia)} includes {incluido}"
            if len(partes) == 1:
                # A header of the top folder: only main's, which nothing includes.
                c.comprobar(not (carpeta / incluido).is_file(), f"{nombre}, of the top folder")
            elif partes[0] in CAPAS:
                c.comprobar(CAPAS.index(partes[0]) <= nivel, f"{nombre}, a layer above its own")
    return c.informe()


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
