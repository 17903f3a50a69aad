#!/usr/bin/env python3
"""What a user gets from a build tree, checked as a user would get it.

    paquete.py ARBOL --ejecutables A,B,... --casos A,B,... [--sufijo .exe] [--emulador CMD]
               [--instalar | --sin-deb]

By default builds the tree's packages (.tar.gz and .deb on Linux, .zip on Windows), unpacks each
(the .deb with dpkg-deb -x), checks its layout (comprobar's case files, the exercises'
statements and, on Linux, the tools' manual pages included) and that its executables are
stripped, runs a program from it and comprobar on another, and checks the .deb's control fields
and that lintian reports nothing. The .deb is also installed by dpkg, into a folder of its own,
and its tools are run from PATH there, where man finds their pages too. Every tool answers
--version. With --instalar, runs `cmake --install --strip` into a fresh folder and checks the same
layout there, and that login finds the login.conf put beside it.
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
from dataclasses import dataclass

from ejecucion import TOPE, correr, entorno, informe

CALCULO = (b"+\n2\n3\n", "La suma de 2 y 3 es: 5", "calculadora")
# The example settings' published account.
ACCESO = (b"ejemplo1\ntortilla\n", "[*] Bienvenido, ejemplo1.", "login")
DOCUMENTOS = ["README.md", "LEEME.md", "LICENSE", "NOTICE.md", "login.conf.ejemplo"]
# The .deb's own places: the tools a user types on PATH, with their case files and manual pages
# where they look; the exercise programs in the prefix, off PATH.
PREFIJO_DEB = pathlib.Path("opt/consolas-es")


@dataclass
class Disposicion:
    """Where an installed tree keeps each kind of file, relative to its root."""
    programas: pathlib.Path
    herramientas: pathlib.Path
    casos: pathlib.Path
    docs: pathlib.Path
    manual: "pathlib.Path | None"  # the folder of the manual pages, none on Windows
    comprimido: bool = False        # the pages gzipped, as Debian wants them


def disposicion(a, deb=False):
    if a.sufijo == ".exe":
        return Disposicion(pathlib.Path("bin"), pathlib.Path("bin"),
                           pathlib.Path("share/consolas-es/casos"), pathlib.Path("."), None)
    if deb:
        return Disposicion(PREFIJO_DEB / "bin", pathlib.Path("usr/bin"),
                           pathlib.Path("usr/share/consolas-es/casos"),
                           PREFIJO_DEB / "share/doc/consolas-es",
                           pathlib.Path("usr/share/man/man1"), True)
    return Disposicion(pathlib.Path("bin"), pathlib.Path("bin"),
                       pathlib.Path("share/consolas-es/casos"),
                       pathlib.Path("share/doc/consolas-es"), pathlib.Path("share/man/man1"))


def esperados(a, deb=False):
    """Paths every installed tree holds, relative to its root, and the folder of the documents."""
    windows = a.sufijo == ".exe"
    d = disposicion(a, deb)
    docs = d.docs
    aviso = pathlib.Path(a.fuente, "NOTICE.md").read_text(encoding="utf-8")
    # The licences the notice names for this system's build must be there to read.
    seccion = re.search(r"^## " + ("Windows" if windows else "Linux") + r".*?(?=^## |\Z)", aviso,
                        re.M | re.S).group(0)
    licencias = sorted(set(re.findall(r"licencias/[\w.-]+", seccion)))
    rutas = [docs / n for n in DOCUMENTOS + licencias]
    herramientas = a.herramientas.split(",")
    rutas += [(d.herramientas if n in herramientas else d.programas) / (n + a.sufijo)
              for n in a.ejecutables.split(",")]
    rutas += [d.casos / (n + ".json") for n in a.casos.split(",")]
    if d.manual:
        rutas += [d.manual / (n + ".1" + (".gz" if d.comprimido else "")) for n in herramientas]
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


def revisar(raiz, a, nombre, deb=False):
    """Failures found in the installed tree at `raiz`; runs a program from it."""
    rutas, _ = esperados(a, deb)
    d = disposicion(a, deb)
    fallos = [f"{nombre} lacks {r}" for r in rutas if not (raiz / r).is_file()]
    if fallos:
        return fallos
    fallos += [f"{nombre}: {r} is not stripped" for r in rutas
               if r.parent in (d.programas, d.herramientas) and con_simbolos(raiz / r)]
    fallos += correr_programa(raiz, a, nombre, CALCULO, deb=deb)
    fallos += correr_comprobar(raiz, a, nombre, deb)
    fallos += versiones(raiz / d.herramientas, a, nombre)
    return fallos


def versiones(carpeta, a, nombre, env=None):
    """Each tool in `carpeta` (None: found on PATH) answers --version as GNU's tools do: its
    name, the package and the version on the first line, then the copyright."""
    fallos = []
    for herramienta in a.herramientas.split(","):
        orden = herramienta + a.sufijo if carpeta is None else str(carpeta / (herramienta + a.sufijo))
        r = correr(a.emulador.split() + [orden, "--version"],
                   a.emulador, capture_output=True, env=env or entorno(a.emulador), timeout=TOPE)
        lineas = r.stdout.decode("utf-8", "replace").replace("\r\n", "\n").split("\n")
        if r.returncode != 0 or r.stderr or len(lineas) < 3 or \
                not re.fullmatch(re.escape(herramienta) + r" \(consolas-es\) \d+\.\d+\.\d+",
                                 lineas[0]) or not lineas[1].startswith("Copyright (C) "):
            fallos.append(f"{nombre}: {herramienta} --version answered {r.stdout[:200]!r} "
                          f"{r.stderr[:200]!r}, status {r.returncode}")
    return fallos


def correr_comprobar(raiz, a, nombre, deb=False):
    """comprobar, as installed, finds its case files and passes the installed hola."""
    d = disposicion(a, deb)
    orden = [str(raiz / d.herramientas / f"comprobar{a.sufijo}"), "hola",
             str(raiz / d.programas / f"hola{a.sufijo}")]
    r = correr(a.emulador.split() + orden, a.emulador, capture_output=True, env=entorno(a.emulador),
               timeout=TOPE)
    if "2 de 2 casos iguales" not in r.stdout.decode("utf-8", "replace") or r.returncode != 0:
        return [f"{nombre}: comprobar answered {r.stdout[-200:]!r} {r.stderr[-200:]!r}, "
                f"status {r.returncode}"]
    return []


def correr_programa(raiz, a, nombre, prueba, env=None, deb=False):
    entrada, esperado, programa = prueba
    ruta = raiz / disposicion(a, deb).programas / f"{programa}{a.sufijo}"
    os.chmod(ruta, 0o755)
    r = correr(a.emulador.split() + [str(ruta)], a.emulador, input=entrada, capture_output=True,
               env=env or entorno(a.emulador), timeout=TOPE)
    if esperado not in r.stdout.decode("utf-8", "replace") or r.returncode != 0:
        return [f"{nombre}: {programa} answered {r.stdout[-200:]!r}, status {r.returncode}"]
    return []


def revisar_deb(deb, t, herramientas):
    """Failures in the .deb's control fields, its Debian files and lintian's report."""
    fallos = []
    campos = {c: subprocess.run(["dpkg-deb", "-f", deb, c], capture_output=True, text=True,
                                check=True).stdout.strip()
              for c in ["Architecture", "Section", "Maintainer", "Description", "Depends",
                        "Pre-Depends", "Suggests"]}
    # What comprobar --clase uses when it is there: compilers, Python, the sandbox, the copies.
    sugeridos = {p.strip() for p in campos["Suggests"].split(",")}
    fallos += [f"the .deb does not suggest {p}" for p in
               ["gcc", "g++", "python3", "bubblewrap", "similarity-tester"] if p not in sugeridos]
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
    # On PATH only the tools: an exercise's login there would shadow the system's.
    usr_bin = pathlib.Path(t, "usr/bin")
    en_path = sorted(p.name for p in usr_bin.iterdir()) if usr_bin.is_dir() else []
    if en_path != sorted(herramientas):
        fallos.append(f"the .deb puts {en_path} in /usr/bin, expected {sorted(herramientas)}")
    r = subprocess.run(["lintian", "--fail-on", "error,warning", deb], capture_output=True,
                       text=True)
    informe = [l for l in r.stdout.splitlines() if l.strip()]
    if r.returncode != 0 or informe:
        fallos.append("lintian reports:\n" + "\n".join(informe or [r.stderr]))
    return fallos


def instalar_deb(deb, a):
    """The .deb installed by dpkg into a folder of its own, as apt installs it into /: its
    tools run from PATH, and man finds comprobar's page from there."""
    with tempfile.TemporaryDirectory() as t:
        datos = pathlib.Path(t, "var/lib/dpkg")
        (datos / "info").mkdir(parents=True)
        (datos / "updates").mkdir()
        (datos / "status").touch()
        r = subprocess.run(["dpkg", "--force-not-root", f"--root={t}", "--install", deb],
                           capture_output=True, text=True)
        if r.returncode != 0:
            return [f"dpkg --install {os.path.basename(deb)}: {r.stdout}{r.stderr}"]
        env = entorno(a.emulador)
        env["PATH"] = os.path.join(t, "usr", "bin") + os.pathsep + env.get("PATH", "")
        env.pop("MANPATH", None)
        encontrados = {h: shutil.which(h, path=env["PATH"]) for h in a.herramientas.split(",")}
        fallos = [f"installed, PATH finds {h} at {e}" for h, e in encontrados.items()
                  if e != os.path.join(t, "usr/bin", h)]
        if fallos:
            return fallos
        fallos += versiones(None, a, "installed", env)
        for herramienta in a.herramientas.split(","):
            r = subprocess.run(["man", "-w", herramienta], capture_output=True, text=True,
                               env=env)
            pagina = os.path.join(t, f"usr/share/man/man1/{herramienta}.1.gz")
            if r.returncode != 0 or r.stdout.strip() != pagina:
                fallos.append(f"installed, man -w {herramienta} answered {r.stdout!r} "
                              f"{r.stderr!r}, status {r.returncode}; expected {pagina}")
        # Its page, as man shows it, is in Spanish and says how it is called.
        r = subprocess.run(["man", "-P", "cat", "comprobar"], capture_output=True, text=True,
                           env=dict(env, MANWIDTH="80", LC_ALL="C.UTF-8"))
        if "SINOPSIS" not in r.stdout or \
                "comprobar [OPCIONES] PROGRAMA EJECUTABLE [ARGUMENTOS...]" not in r.stdout:
            fallos.append(f"installed, man comprobar showed {r.stdout[:300]!r} {r.stderr!r}")
        print("checked: dpkg --install")
        return fallos


def desempacar(paquete, t):
    """Unpacks `paquete` into `t` and returns the root of the installed tree in it."""
    if paquete.endswith(".deb"):
        subprocess.run(["dpkg-deb", "-x", paquete, t], check=True)
        return pathlib.Path(t)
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
        deb = paquete.endswith(".deb")
        with tempfile.TemporaryDirectory() as t:
            fallos.append(revisar(desempacar(paquete, t), a, nombre, deb))
            if deb:
                fallos[-1] += revisar_deb(paquete, t, a.herramientas.split(","))
        if deb:
            fallos[-1] += instalar_deb(paquete, a)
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
    p.add_argument("--herramientas", required=True, help="the tools among them (comprobar, ...)")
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
