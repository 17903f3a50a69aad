#!/usr/bin/env python3
"""The doorway: what README.md's first command installs is what the build looks for.

    requisitos.py comparar FUENTE CMAKE   the configure of the programs alone, traced, against
                                          README.md and scripts/instalar
    requisitos.py instalar FUENTE         scripts/instalar on a machine that lacks packages,
                                          dpkg, sudo and apt-get played by stand-ins

A configure writes the Debian packages it looked for (requisitos.txt, from cmake/requisitos.cmake);
every find it runs must have gone through requisito(), or a package could be looked for and
named nowhere.
"""

import json
import os
import pathlib
import re
import stat
import subprocess
import sys
import tempfile

from ejecucion import informe

BUSQUEDAS = ("find_package", "find_path", "find_library", "find_program", "find_file")
FRASE = re.compile(r"the Debian packages the build looks for: `([^`]+)`")


def instalar_lista(fuente):
    r = subprocess.run([str(fuente / "scripts/instalar"), "--lista", "programas"],
                       capture_output=True, text=True, check=True)
    return set(r.stdout.split())


def del_readme(fuente):
    hallado = FRASE.search((fuente / "README.md").read_text(encoding="utf-8"))
    return set(hallado.group(1).split()) if hallado else set()


def archivos_de_cmake(fuente):
    """The project's own CMake files, every CMakeLists.txt and cmake/'s *.cmake: the build trees
    are not walked, since other tests make and remove folders there as this one runs."""
    propios = []
    for carpeta, carpetas, archivos in os.walk(fuente):
        carpetas[:] = [c for c in carpetas if c != "build"]
        relativa = pathlib.Path(carpeta).relative_to(fuente)
        for nombre in archivos:
            if nombre == "CMakeLists.txt" or (relativa.parts[:1] == ("cmake",) and
                                              nombre.endswith(".cmake")):
                propios.append(pathlib.Path(carpeta) / nombre)
    return propios


def comparar(fuente, cmake):
    fallos = []
    fuera = []
    with tempfile.TemporaryDirectory() as carpeta:
        carpeta = pathlib.Path(carpeta)
        propios = archivos_de_cmake(fuente)
        traza = carpeta / "traza.json"
        r = subprocess.run([cmake, "--preset", "linux", "-B", str(carpeta / "b"), "-DBUILD_TESTING=OFF",
                            "--trace-format=json-v1", f"--trace-redirect={traza}"]
                           + [f"--trace-source={p}" for p in propios],
                           cwd=fuente, capture_output=True, text=True)
        if r.returncode != 0:
            print(r.stdout + r.stderr)
            return informe(["the configure of the programs alone failed"], 1)
        for linea in traza.read_text(encoding="utf-8").splitlines():
            orden = json.loads(linea)
            if orden.get("cmd") in BUSQUEDAS and not orden["file"].endswith("cmake/requisitos.cmake"):
                fuera.append(f"{orden['file']}:{orden['line']}: {orden['cmd']} outside requisito()")
        buscados = set((carpeta / "b/requisitos.txt").read_text().split())
    if fuera:
        fallos.append("finds the package list misses:\n" + "\n".join(fuera))
    listas = {"scripts/instalar programas": instalar_lista(fuente), "README.md": del_readme(fuente)}
    for nombre, lista in listas.items():
        if lista != buscados:
            fallos.append(f"{nombre} names {sorted(lista)}; the build looks for {sorted(buscados)}: "
                          f"missing {sorted(buscados - lista)}, extra {sorted(lista - buscados)}")
    return informe(fallos, 1 + len(listas))


# (packages dpkg says are missing, the packages apt-get must be asked for)
CASOS_INSTALAR = [
    (set(), None),
    ({"nlohmann-json3-dev"}, ["nlohmann-json3-dev"]),
    ({"ninja-build", "nlohmann-json3-dev"}, ["ninja-build", "nlohmann-json3-dev"]),
]


def guion(carpeta, nombre, texto):
    ruta = carpeta / nombre
    ruta.write_text("#!/bin/sh\n" + texto)
    ruta.chmod(ruta.stat().st_mode | stat.S_IXUSR)


def instalar(fuente):
    fallos = []
    for faltan, pedidos in CASOS_INSTALAR:
        with tempfile.TemporaryDirectory() as carpeta:
            carpeta = pathlib.Path(carpeta)
            registro = carpeta / "apt-get.txt"
            guion(carpeta, "dpkg", "case \" %s \" in *\" $2 \"*) exit 1;; esac\nexit 0\n"
                  % " ".join(sorted(faltan)))
            guion(carpeta, "sudo", 'exec "$@"\n')
            guion(carpeta, "apt-get", f'echo "$*" >> "{registro}"\n')
            entorno = dict(os.environ, PATH=f"{carpeta}{os.pathsep}{os.environ['PATH']}")
            r = subprocess.run([str(fuente / "scripts/instalar"), "programas"], env=entorno,
                               capture_output=True, text=True)
            hecho = registro.read_text().splitlines() if registro.exists() else []
            esperado = [] if pedidos is None else ["update -q", "install -y -q " + " ".join(pedidos)]
            if r.returncode != 0 or hecho != esperado:
                fallos.append(f"missing {sorted(faltan)}: apt-get was called {hecho}, expected "
                              f"{esperado} (status {r.returncode}, {r.stderr.strip()!r})")
    return informe(fallos, len(CASOS_INSTALAR))


if __name__ == "__main__":
    fuente = pathlib.Path(sys.argv[2]).resolve()
    sys.exit(comparar(fuente, sys.argv[3]) if sys.argv[1] == "comparar" else instalar(fuente))
