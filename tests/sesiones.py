#!/usr/bin/env python3
"""The example sessions of README.md and LEEME.md are what the programs write.

    sesiones.py DOCUMENTO... -- nombre=RUTA... comprobar=RUTA

A session shows what a terminal shows: the program's output with each typed answer echoed after
its prompt, except a password, which is not shown (`login` then writes the line end itself). So
the program's output from a pipe is the session less what the terminal added. A learner's
session with `comprobar` is a C program and the console that builds it and checks it: the
commands are run in a fresh folder, and the last one must write what follows it.
"""

import os
import pathlib
import re
import shlex
import sys
import tempfile

from ejecucion import TOPE, correr

AQUI = pathlib.Path(__file__).resolve().parent
OCULTA = object()  # a password: typed, not shown

# In the documents' order: program, then each answer as typed (a password as (OCULTA, typed)).
SESIONES = [
    ("calculadora", ["/", "7", "2"]),
    ("multiplo", ["12", "4"]),
    ("cuadrado_valor", ["12"]),
    ("cuadrado_directo", ["12"]),
    ("numero_letras", ["7"]),
    ("contador", []),
    ("circunferencia", ["2"]),
    ("maxmin", ["5", "-3", "12", "x"]),
    ("media", ["3", "4"]),
    ("espaciado", ["hola mundo"]),
    ("narrador", ["Ana", "Gomez", "Lima"]),
    ("hola", []),
    ("login", ["ejemplo1", (OCULTA, "otra"), "ejemplo1", (OCULTA, "tortilla")]),
]
# Shown in part: the calculator's banner art is left out, the count is cut at "…".
RECORTE = {"calculadora": "final", "contador": "…"}


def sin_eco(sesion, respuestas):
    """The session less what the terminal added: each answer's echo, or a password's line end."""
    pos = 0
    for r in respuestas:
        eco = "\n" if isinstance(r, tuple) else r + "\n"
        k = sesion.index(eco, pos)
        sesion = sesion[:k] + sesion[k + len(eco):]
        pos = k
    return sesion


def coincide(programa, esperado, salida):
    corte = RECORTE.get(programa)
    if corte == "final":
        return salida.endswith(esperado)
    if corte:
        antes, despues = esperado.split(corte)
        return salida.startswith(antes) and salida.endswith(despues.lstrip())
    return salida == esperado


def alumno(documento, texto, comprobar):
    """Failures of the document's learner session: its program, its commands and their output."""
    programa = re.search(r"^```c\n(.*?)^```$", texto, re.M | re.S)
    consola = re.search(r"^```console\n(.*?)^```$", texto, re.M | re.S)
    if not programa or not consola:
        return [f"{documento} has no learner session"]
    lineas = consola.group(1).splitlines(keepends=True)
    ordenes = [shlex.split(l[2:]) for l in lineas if l.startswith("$ ")]
    esperado = "".join(l for l in lineas if not l.startswith("$ "))
    with tempfile.TemporaryDirectory() as t:
        fuente = re.search(r"^\$ gcc (\S+)", consola.group(1), re.M).group(1)
        (pathlib.Path(t) / fuente).write_text(programa.group(1), encoding="utf-8")
        for orden in ordenes:
            orden = [comprobar if o == "comprobar" else o for o in orden]
            r = correr(orden, capture_output=True, cwd=t, timeout=TOPE)
    salida = r.stdout.decode("utf-8")
    if salida != esperado or r.stderr:
        return [f"{documento}: comprobar wrote\n{salida}{r.stderr.decode()}"
                f"the session shows\n{esperado}"]
    return []


def main():
    corte = sys.argv.index("--")
    documentos = sys.argv[1:corte]
    rutas = dict(a.split("=", 1) for a in sys.argv[corte + 1:])
    comprobar = rutas.pop("comprobar")
    env = dict(os.environ, LOGIN_CONFIG=str(AQUI.parent / "acceso" / "login.conf.ejemplo"))
    fallos = 0
    for documento in documentos:
        texto = pathlib.Path(documento).read_text(encoding="utf-8")
        for f in alumno(documento, texto, comprobar):
            print("FAIL:", f)
            fallos += 1
        bloques = re.findall(r"^```text\n(.*?)^```$", texto, re.M | re.S)
        if len(bloques) != len(SESIONES):
            print(f"FAIL: {documento} has {len(bloques)} sessions, expected {len(SESIONES)}")
            fallos += 1
            continue
        for (programa, respuestas), bloque in zip(SESIONES, bloques):
            tecleado = "".join((r[1] if isinstance(r, tuple) else r) + "\n" for r in respuestas)
            r = correr([rutas[programa]], input=tecleado.encode(), capture_output=True, env=env,
                       timeout=TOPE)
            salida = r.stdout.decode("utf-8")
            esperado = sin_eco(bloque, respuestas)
            if r.returncode != 0 or not coincide(programa, esperado, salida):
                print(f"FAIL: {documento}, {programa}: the program wrote (status {r.returncode})\n"
                      f"{salida!r}\nthe session, less the terminal's echo, shows\n{esperado!r}")
                fallos += 1
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
