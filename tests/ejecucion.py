"""What the test runners share: the limits and the environment CMake gives every test, a
program's case table and running it as a case would, the line ends a program writes on each
system, and the closing report.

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
import types

AQUI = pathlib.Path(__file__).resolve().parent
CASOS = AQUI / "casos"
# The tables import caso.py, beside them.
sys.path.insert(0, str(CASOS))

from caso import Caso, a_bytes, rellenar  # noqa: E402


def de_cmake(nombre):
    """The value CMake gives every test in the environment variable `nombre`
    (cmake/programas.cmake); a runner started by hand must be given it too."""
    valor = os.environ.get(nombre)
    if valor is None:
        sys.exit(f"{nombre} is not set: CMake gives it to every test (cmake/programas.cmake); "
                 f"run the test with ctest, or set {nombre} as CMake does")
    return valor


def tabla(programa):
    """What tests/casos/<programa>.py defines, by name: its CASOS and what it keeps beside them
    (the login table's throwaway account, for one)."""
    return types.SimpleNamespace(**runpy.run_path(str(CASOS / f"{programa}.py")))


def cargar(tabla, sistema="linux"):
    """The cases of the table at the path `tabla` for `sistema` and the allowed exit statuses;
    no cases and {0} when there is no table."""
    if not tabla or not os.path.exists(tabla):
        return [], {0}
    datos = runpy.run_path(str(tabla))
    casos = [c for c in datos["CASOS"] if c.solo in (None, sistema)]
    estados = set(datos.get("ESTADOS", {0} | {c.estado for c in casos}))
    ajenos = [c.nombre for c in casos if c.estado not in estados]
    if ajenos:
        sys.exit(f"{tabla}: cases {ajenos} end with a status missing from ESTADOS {sorted(estados)}")
    return casos, estados


def _cambiar(texto, de, a):
    if isinstance(texto, bytes):
        de, a = de.encode(), a.encode()
    return texto.replace(de, a)


def desplegado(informe):
    """comprobar's report with its lines as written before they were fitted to 80 columns: a
    folded line's rest (after a line end and "    …") joined back, and every run of blanks and
    line ends one blank, so a line cut at a blank is found whole (`en_el_informe`)."""
    return " ".join(informe.replace("\n    …", "").split())


def en_el_informe(linea, informe):
    """True when the report holds `linea`, however it was cut to fit."""
    return " ".join(linea.split()) in desplegado(informe)


def en_el_sistema(texto, windows):
    """`texto` (bytes or str, written with LF) as lines are typed and written on the system:
    each line end CR LF on Windows."""
    return _cambiar(texto, "\n", "\r\n") if windows else texto


def como_en_linux(texto, windows):
    """`texto` (bytes or str) as a program wrote it on the system, with the line ends of Linux:
    each CR LF taken back to LF on Windows."""
    return _cambiar(texto, "\r\n", "\n") if windows else texto


def entrada_de(caso, windows):
    """The bytes typed for `caso` on the system that runs the program."""
    return en_el_sistema(rellenar(caso, caso.entrada), windows)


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
    """subprocess.run(orden, **opciones) of any command, run again (at most twice more) when
    Wine itself failed the run: the caller chooses the folder, environment, streams and limit.
    For a program run as one of its cases, in a folder of its own with the case's files, see
    ejecutar."""
    for _ in range(3):
        r = subprocess.run(orden, **opciones)
        if not (emulador and fallo_de_wine(r)):
            return r
    return r


def fallo_de_wine(r):
    """True when Wine itself, not the program, seems to have failed the run `r`: one of its
    known messages, or status 1 with nothing at all on a standard error that was read (seen when
    its client loses a server that is starting). A program that really ends so ends so again."""
    senal = FALLOS_DE_WINE.get(r.returncode)
    if senal and r.stderr and senal in r.stderr:
        return True
    return r.returncode == 1 and r.stderr is not None and len(r.stderr) == 0


def entorno(emulador=""):
    """This process's environment, with Wine kept quiet when a Windows program is run: the
    variables CMake gives the Windows build's tests in ENTORNO_WINE, blank-separated."""
    env = dict(os.environ)
    if emulador:
        for variable in de_cmake("ENTORNO_WINE").split():
            clave, valor = variable.split("=", 1)
            env.setdefault(clave, valor)
    return env


# Every run of a program gets PLAZO seconds (see cmake/programas.cmake): one that ends later is
# reported with its time, as a slow machine; one still going at TOPE is stopped, as hung.
PLAZO = int(de_cmake("PLAZO"))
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
    """Runs `programa` (under `emulador`, when given) as one of its cases runs: in a fresh
    folder with the files and environment of the case `ajuste`, `entrada` on standard input,
    standard error captured, within TOPE. Returns the CompletedProcess with the seconds it took
    in `duracion`, or None when still running at TOPE (it is then killed); demora says whether
    it took too long. Built on correr, which runs any command as it is told."""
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


def informe(fallos, hechas, mostrar=None):
    """Ends a runner: each failure (one of the `hechas` checks made, with what was wrong) as
    "FAIL: ...", the first `mostrar` of them when given, then the closing line
    "N passed, M failed". Returns the exit status: 1 when any check failed, else 0."""
    for f in fallos[:mostrar]:
        print("FAIL:", f)
    if mostrar is not None and len(fallos) > mostrar:
        print(f"... and {len(fallos) - mostrar} more failures")
    print(f"{hechas - len(fallos)} passed, {len(fallos)} failed")
    return 1 if fallos else 0


class Comprobaciones:
    """The checks of a runner that makes them one by one, counted for informe."""

    def __init__(self):
        self.hechas = 0
        self.fallos = []

    def comprobar(self, bien, que):
        """One check: `que` says what is wrong when `bien` is false."""
        self.hechas += 1
        if not bien:
            self.fallos.append(que)
        return bien

    def sin_fallos(self, problemas):
        """One check, passed when `problemas` (what it found wrong) is empty."""
        return self.comprobar(not problemas, "\n".join(problemas))

    def informe(self):
        return informe(self.fallos, self.hechas)
