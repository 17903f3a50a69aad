#!/usr/bin/env python3
"""What a user gets from a build tree, checked as a user would get it.

    paquete.py ARBOL --ejecutables A,B,... --casos A,B,... [--sufijo .exe] [--emulador CMD]
               [--instalar | --sin-deb]

By default builds the tree's packages (.tar.gz and .deb on Linux, .zip on Windows), unpacks each
(the .deb with dpkg-deb -x), checks its layout (comprobar's case files and the exercises'
statements included) and that its executables are stripped, runs a program from it and
comprobar on another, and checks the .deb's control fields and that lintian reports nothing. With
--instalar, runs `cmake --install --strip` into a fresh folder and checks the same layout there,
and that login finds the login.conf put beside it.
"""

import argparse
import glob
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import zipfile

from ejecucion import TOPE, correr, entorno, informe

CALCULO = (b"+\n2\n3\n", "La suma de 2 y 3 es: 5", "calculadora")
# The example settings' published account.
ACCESO = (b"ejemplo1\ntortilla\n", "[*] Bienvenido, ejemplo1.", "login")
DOCUMENTOS = ["README.md", "LEEME.md", "LICENSE", "NOTICE.md", "login.conf.ejemplo"]


def esperados(a):
    """Paths every installed tree holds, relative to its root, and the folder of the documents."""
    windows = a.sufijo == ".exe"
    docs = pathlib.Path("." if windows else "share/doc/consolas-es")
    aviso = pathlib.Path(a.fuente, "NOTICE.md").read_text(encoding="utf-8")
    # The licences the notice names for this system's build must be there to read.
    seccion = re.search(r"^## " + ("Windows" if windows else "Linux") + r".*?(?=^## |\Z)", aviso,
                        re.M | re.S).group(0)
    licencias = sorted(set(re.findall(r"licencias/[\w.-]+", seccion)))
    rutas = [docs / n for n in DOCUMENTOS + licencias]
    rutas += [pathlib.Path("bin", n + a.sufijo) for n in a.ejecutables.split(",")]
    rutas += [pathlib.Path("share/consolas-es/casos", n + ".json") for n in a.casos.split(",")]
    # Each exercise's statement, beside the documents.
    rutas += [docs / "enunciados" / (n + ".md") for n in a.casos.split(",")]
    return rutas, docs


def con_simbolos(ruta):
    """Whether an ELF or PE executable still has its symbol table."""
    datos = ruta.read_bytes()
    if datos[:4] == b"\x7fELF":
        shoff, = struct.unpack_from("<Q", datos, 0x28)
        shentsize, shnum = struct.unpack_from("<HH", datos, 0x3A)
        tipos = [struct.unpack_from("<I", datos, shoff + i * shentsize + 4)[0] for i in range(shnum)]
        return 2 in tipos  # SHT_SYMTAB
    pe, = struct.unpack_from("<I", datos, 0x3C)
    simbolos, = struct.unpack_from("<I", datos, pe + 4 + 12)  # COFF NumberOfSymbols
    return simbolos != 0


def revisar(raiz, a, nombre):
    """Failures found in the installed tree at `raiz`; runs a program from it."""
    rutas, _ = esperados(a)
    fallos = [f"{nombre} lacks {r}" for r in rutas if not (raiz / r).is_file()]
    if fallos:
        return fallos
    fallos += [f"{nombre}: {r} is not stripped" for r in rutas
               if r.parts[0] == "bin" and con_simbolos(raiz / r)]
    fallos += correr_programa(raiz, a, nombre, CALCULO)
    fallos += correr_comprobar(raiz, a, nombre)
    return fallos


def correr_comprobar(raiz, a, nombre):
    """comprobar, as installed, finds its case files and passes the installed hola."""
    bin_ = raiz / "bin"
    orden = [str(bin_ / f"comprobar{a.sufijo}"), "hola", str(bin_ / f"hola{a.sufijo}")]
    r = correr(a.emulador.split() + orden, a.emulador, capture_output=True, env=entorno(a.emulador),
               timeout=TOPE)
    if "2 de 2 casos iguales" not in r.stdout.decode("utf-8", "replace") or r.returncode != 0:
        return [f"{nombre}: comprobar answered {r.stdout[-200:]!r} {r.stderr[-200:]!r}, "
                f"status {r.returncode}"]
    return []


def correr_programa(raiz, a, nombre, prueba, env=None):
    entrada, esperado, programa = prueba
    ruta = raiz / "bin" / f"{programa}{a.sufijo}"
    os.chmod(ruta, 0o755)
    r = correr(a.emulador.split() + [str(ruta)], a.emulador, input=entrada, capture_output=True,
               env=env or entorno(a.emulador), timeout=TOPE)
    if esperado not in r.stdout.decode("utf-8", "replace") or r.returncode != 0:
        return [f"{nombre}: {programa} answered {r.stdout[-200:]!r}, status {r.returncode}"]
    return []


def revisar_deb(deb, t):
    """Failures in the .deb's control fields, its Debian files and lintian's report."""
    fallos = []
    campos = {c: subprocess.run(["dpkg-deb", "-f", deb, c], capture_output=True, text=True,
                                check=True).stdout.strip()
              for c in ["Architecture", "Section", "Maintainer", "Description", "Depends",
                        "Pre-Depends"]}
    if campos["Architecture"] != "amd64":
        fallos.append(f"the .deb is for {campos['Architecture']!r}, not amd64")
    fallos += [f"the .deb has no {c}" for c in ["Section", "Maintainer", "Description"]
               if not campos[c]]
    fallos += [f"the .deb depends on {campos[c]!r}" for c in ["Depends", "Pre-Depends"]
               if campos[c]]
    fallos += [f"the .deb lacks {r}" for r in ["usr/share/doc/consolas-es/copyright",
                                              "usr/share/doc/consolas-es/changelog.gz"]
               if not (pathlib.Path(t) / r).is_file()]
    fuera = [p for p in pathlib.Path(t).iterdir() if p.name not in ("opt", "usr")]
    fallos += [f"the .deb installs {p.name}/" for p in fuera]
    r = subprocess.run(["lintian", "--fail-on", "error,warning", deb], capture_output=True,
                       text=True)
    informe = [l for l in r.stdout.splitlines() if l.strip()]
    if r.returncode != 0 or informe:
        fallos.append("lintian reports:\n" + "\n".join(informe or [r.stderr]))
    return fallos


def desempacar(paquete, t):
    """Unpacks `paquete` into `t` and returns the root of the installed tree in it."""
    if paquete.endswith(".deb"):
        subprocess.run(["dpkg-deb", "-x", paquete, t], check=True)
        return pathlib.Path(t, "opt", "consolas-es")
    if paquete.endswith(".zip"):
        with zipfile.ZipFile(paquete) as z:
            z.extractall(t)
    else:
        with tarfile.open(paquete) as z:
            z.extractall(t)  # our own package, made a moment ago
    dentro = list(pathlib.Path(t).iterdir())
    nombre = os.path.basename(paquete).removesuffix(".zip").removesuffix(".tar.gz")
    if [p.name for p in dentro] != [nombre]:
        sys.exit(f"FAIL: {paquete} should unpack to the one folder {nombre}, not {dentro}")
    return dentro[0]


def paquetes(arbol, a):
    # Only what this cpack makes, never a package left by an earlier configuration.
    shutil.rmtree(arbol / "paquetes", ignore_errors=True)
    subprocess.run(["cpack", "--config", str(arbol / "CPackConfig.cmake")], cwd=arbol,
                   check=True, stdout=subprocess.DEVNULL)
    hechos = sorted(glob.glob(str(arbol / "paquetes" / "*.*")))
    hechos = [p for p in hechos if re.search(r"\.(tar\.gz|zip|deb)$", p)]
    tipos = {"zip"} if a.sufijo == ".exe" else {"gz"} if a.sin_deb else {"gz", "deb"}
    if {p.rsplit(".", 1)[1] for p in hechos} != tipos:
        return [[f"cpack made {[os.path.basename(p) for p in hechos]}, expected {sorted(tipos)}"]]
    fallos = []
    for paquete in hechos:
        nombre = os.path.basename(paquete)
        with tempfile.TemporaryDirectory() as t:
            fallos.append(revisar(desempacar(paquete, t), a, nombre))
            if paquete.endswith(".deb"):
                fallos[-1] += revisar_deb(paquete, t)
        print("checked:", nombre)
    return fallos


def instalar(arbol, a):
    with tempfile.TemporaryDirectory() as t:
        subprocess.run(["cmake", "--install", str(arbol), "--prefix", t, "--strip"], check=True,
                       stdout=subprocess.DEVNULL)
        raiz = pathlib.Path(t)
        fallos = revisar(raiz, a, "cmake --install")
        if fallos:
            return [fallos]
        _, docs = esperados(a)
        shutil.copy(raiz / docs / "login.conf.ejemplo", raiz / "bin" / "login.conf")
        env = entorno(a.emulador)
        env.pop("LOGIN_CONFIG", None)
        fallos += correr_programa(raiz, a, "cmake --install", ACCESO, env)
        print("checked: cmake --install")
        return [fallos]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("arbol")
    p.add_argument("--emulador", default="")
    p.add_argument("--ejecutables", required=True)
    p.add_argument("--casos", required=True, help="the programs whose case files are installed")
    p.add_argument("--sufijo", default="")
    p.add_argument("--instalar", action="store_true")
    p.add_argument("--sin-deb", action="store_true", help="a build that makes no .deb (sanitizers)")
    p.add_argument("--fuente", default=str(pathlib.Path(__file__).resolve().parents[1]))
    a = p.parse_args()
    arbol = pathlib.Path(a.arbol)
    # The failures of each tree checked.
    arboles = instalar(arbol, a) if a.instalar else paquetes(arbol, a)
    return informe(["\n".join(f) for f in arboles if f], len(arboles))


if __name__ == "__main__":
    sys.exit(main())
