"""What the robustness runners share: a program's case table and running it as a case would.

A table may define ESTADOS, the set of exit statuses its program documents; without it they
are 0 and the statuses its cases end with.
"""

import os
import pathlib
import runpy
import subprocess
import sys
import tempfile

AQUI = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(AQUI / "casos"))

from caso import Caso, a_bytes  # noqa: E402


def cargar(tabla):
    """The cases and the allowed exit statuses of `tabla`; no cases and {0} when there is none."""
    if not tabla or not os.path.exists(tabla):
        return [], {0}
    datos = runpy.run_path(tabla)
    casos = datos["CASOS"]
    estados = set(datos.get("ESTADOS", {0} | {c.estado for c in casos}))
    ajenos = [c.nombre for c in casos if c.estado not in estados]
    if ajenos:
        sys.exit(f"{tabla}: cases {ajenos} end with a status missing from ESTADOS {sorted(estados)}")
    return casos, estados


def ajustes(casos):
    """One case for each distinct set of files and environment in the table, or a bare case."""
    vistos = {}
    for c in casos:
        clave = (tuple(sorted((k, a_bytes(v)) for k, v in c.archivos.items())),
                 tuple(sorted(c.entorno.items())))
        vistos.setdefault(clave, c)
    return list(vistos.values()) or [Caso("sin_tabla", "", "")]


# Wine's own loader (a Linux process) now and then fails an assertion while it exits, under
# load, after the Windows program has ended; that run says nothing about the program.
FALLO_DE_WINE = b"Inconsistency detected by ld.so"


def correr(orden, emulador="", **opciones):
    """subprocess.run, run again (at most twice more) when Wine's loader failed as it exited."""
    for _ in range(3):
        r = subprocess.run(orden, **opciones)
        if not (emulador and r.returncode == 127 and r.stderr and FALLO_DE_WINE in r.stderr):
            return r
    return r


def entorno(emulador=""):
    """This process's environment, with Wine kept quiet when a Windows program is run."""
    env = dict(os.environ)
    if emulador:
        env.setdefault("WINEDEBUG", "-all")
        env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    return env


def ejecutar(programa, ajuste, entrada, espera, stdout=subprocess.PIPE, emulador=""):
    """Runs `programa` (under `emulador`, when given) in a fresh folder with the files and
    environment of the case `ajuste`, `entrada` on standard input. Returns the CompletedProcess,
    or None when still running after `espera` seconds (it is then killed)."""
    env = entorno(emulador)
    with tempfile.TemporaryDirectory() as carpeta:
        for nombre, contenido in ajuste.archivos.items():
            (pathlib.Path(carpeta) / nombre).write_bytes(a_bytes(contenido))
        for clave, valor in ajuste.entorno.items():
            env[clave] = valor.format(carpeta=carpeta)
        try:
            orden = emulador.split() + [os.path.abspath(programa)]
            return correr(orden, emulador, input=entrada, stdout=stdout, stderr=subprocess.PIPE,
                          env=env, cwd=carpeta, timeout=espera)
        except subprocess.TimeoutExpired:
            return None
