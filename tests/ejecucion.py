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
import time

AQUI = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(AQUI / "casos"))

from caso import Caso, a_bytes, rellenar  # noqa: E402


def cargar(tabla, sistema="linux"):
    """The cases of `tabla` for `sistema` and the allowed exit statuses; no cases and {0} when
    there is no table."""
    if not tabla or not os.path.exists(tabla):
        return [], {0}
    datos = runpy.run_path(tabla)
    casos = [c for c in datos["CASOS"] if c.solo in (None, sistema)]
    estados = set(datos.get("ESTADOS", {0} | {c.estado for c in casos}))
    ajenos = [c.nombre for c in casos if c.estado not in estados]
    if ajenos:
        sys.exit(f"{tabla}: cases {ajenos} end with a status missing from ESTADOS {sorted(estados)}")
    return casos, estados


def entrada_de(caso, windows):
    """The bytes typed for `caso` on the system that runs the program: CR LF line ends on
    Windows."""
    entrada = rellenar(caso, caso.entrada)
    return entrada.replace(b"\n", b"\r\n") if windows else entrada


def ajustes(casos):
    """One case for each distinct set of files and environment in the table, or a bare case."""
    vistos = {}
    for c in casos:
        clave = (tuple(sorted((k, a_bytes(v)) for k, v in c.archivos.items())),
                 tuple(sorted(c.entorno.items())), tuple(c.fifos),
                 tuple(sorted(c.enlaces.items())),
                 tuple(sorted(c.permisos.items())))
        vistos.setdefault(clave, c)
    return list(vistos.values()) or [Caso("sin_tabla", "", "")]


# Wine itself now and then fails a run under load, the Windows program having done nothing
# wrong: its loader (a Linux process) fails an assertion as it exits (status 127), or the client
# loses its connection to a Wine server that was quitting when it connected (status 1). Such a
# run says nothing about the program.
FALLOS_DE_WINE = {127: b"Inconsistency detected by ld.so",
                  1: b"wine client error:0: recvmsg: Connection reset by peer"}


def correr(orden, emulador="", **opciones):
    """subprocess.run, run again (at most twice more) when Wine itself failed the run."""
    for _ in range(3):
        r = subprocess.run(orden, **opciones)
        senal = FALLOS_DE_WINE.get(r.returncode)
        if not (emulador and senal and r.stderr and senal in r.stderr):
            return r
    return r


# What keeps Wine quiet: no debug output, and no offer to install Mono or Gecko in a new prefix.
ENTORNO_WINE = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}


def entorno(emulador=""):
    """This process's environment, with Wine kept quiet when a Windows program is run."""
    env = dict(os.environ)
    if emulador:
        for clave, valor in ENTORNO_WINE.items():
            env.setdefault(clave, valor)
    return env


# Every run of a program gets PLAZO seconds. A run takes a fraction of a second; the slowest
# honest ones (a 10 MB input or a full-strength hash under the sanitizers, Wine starting, on a
# two-core machine running the whole suite) take about ten. A run that ends past PLAZO is
# reported with its time, as a slow machine; one still going at TOPE is stopped, as hung.
PLAZO = 60
TOPE = 3 * PLAZO


def dispositivo_lleno(ejecutar_con):
    """Runs `ejecutar_con(stdout)` with standard output on a full device."""
    with open("/dev/full", "wb") as lleno:
        return ejecutar_con(lleno)


def tuberia_cerrada(ejecutar_con):
    """Runs `ejecutar_con(stdout)` with standard output on a pipe whose reader has gone."""
    lector, escritor = os.pipe()
    os.close(lector)
    try:
        return ejecutar_con(escritor)
    finally:
        os.close(escritor)


# The two ways output is lost, for the runners that check a program copes.
SIN_SALIDA = (dispositivo_lleno, tuberia_cerrada)


def demora(r):
    """What to report about the time run `r` took (a result of ejecutar): None when it ended
    within PLAZO."""
    if r is None:
        return f"still running after {TOPE} s: hung"
    if r.duracion > PLAZO:
        return f"ended after {r.duracion:.1f} s, past the limit of {PLAZO} s: a slow machine"
    return None


def ejecutar(programa, ajuste, entrada, stdout=subprocess.PIPE, emulador=""):
    """Runs `programa` (under `emulador`, when given) in a fresh folder with the files and
    environment of the case `ajuste`, `entrada` on standard input. Returns the CompletedProcess
    with the seconds it took in `duracion`, or None when still running at TOPE (it is then
    killed)."""
    env = entorno(emulador)
    with tempfile.TemporaryDirectory() as carpeta:
        for nombre, contenido in ajuste.archivos.items():
            (pathlib.Path(carpeta) / nombre).write_bytes(a_bytes(contenido))
        for nombre in ajuste.fifos:
            os.mkfifo(pathlib.Path(carpeta) / nombre)
        for nombre, destino in ajuste.enlaces.items():
            os.symlink(destino, pathlib.Path(carpeta) / nombre)
        for nombre, modo in ajuste.permisos.items():
            os.chmod(pathlib.Path(carpeta) / nombre, modo)
        for clave, valor in ajuste.entorno.items():
            env[clave] = valor.format(carpeta=carpeta)
        inicio = time.monotonic()
        try:
            orden = emulador.split() + [os.path.abspath(programa)]
            r = correr(orden, emulador, input=entrada, stdout=stdout, stderr=subprocess.PIPE,
                       env=env, cwd=carpeta, timeout=TOPE)
        except subprocess.TimeoutExpired:
            return None
        r.duracion = time.monotonic() - inicio
        return r
