#!/usr/bin/env python3
"""The example sessions of README.md and LEEME.md are what the programs write, and the
statements in enunciados/ agree with the programs and their case tables.

    sesiones.py DOCUMENTO... -- nombre=RUTA... comprobar=RUTA

A session shows what a terminal shows: the program's output with each typed answer echoed after
its prompt, except a password, which is not shown (`login` then writes the line end itself). So
the program's output from a pipe is the session less what the terminal added. A learner's
session with `comprobar` is a C program and the console that builds it and checks it: the
commands are run in a fresh folder, and the last one must write what follows it.

A statement, enunciados/<program>.md, has one whole session (```sesion), the same dialogue as
the documents' session of that program, run the same way; its exact texts (```texto blocks)
are each line found in some case's expected output, `<...>` standing for any text on the line;
a blank at the end of a line in those blocks is shown, as `·`, never left unseen; it names, as
code, what its table says the statement must (ENUNCIADO: constants, types, formats) and each
worked example the table gives (EJEMPLOS), which ends a line of some case's output; it names
every case of the table that is a choice or carries a tag, and lists the tagged ones under the
languages they count in (GRUPOS).

The case file a document shows (```json) is one that comprobar reads from a folder given with
--casos, and our program passes every case of it, the choices and C's cases counted too.

A teacher's session is the console block that runs `comprobar --clase`: its commands are run by
a shell in a fresh folder holding the learner's program, and the last one must write what
follows it and make the four files it names.
"""

import json
import os
import pathlib
import re
import runpy
import shlex
import sys
import tempfile

from ejecucion import TOPE, Comprobaciones, cargar, correr, rellenar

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
    ("circunferencia", ["10"]),
    ("maxmin", ["5", "-3", "12", "x"]),
    ("media", ["3", "4"]),
    ("espaciado", ["hola mundo"]),
    ("narrador", ["Ana", "Gomez", "Lima"]),
    ("hola", []),
    ("login", ["ejemplo1", (OCULTA, "otra"), "ejemplo1", (OCULTA, "tortilla")]),
]
# A statement's session types what the documents' session of its program types.
RESPUESTAS = dict(SESIONES, calculadora_menu=SESIONES[0][1])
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


# What comprobar --clase says of isolation is the machine's own: bubblewrap may be missing, or
# not work in a container, and a warning comes first when the tests run as root.
AISLAMIENTO = re.compile(r"^(AVISO: .*?)?(Aislamiento con bubblewrap|Sin aislamiento).*?"
                         r"(?=^Cada caso)", re.M | re.S)


def clase(documento, texto, comprobar):
    """Failures of the document's teacher session: its commands, run by a shell in a fresh
    folder with the learner's multiplo.c, write the table shown and the four files. The lines
    on isolation are taken as this machine's."""
    programa = re.search(r"^```c\n(.*?)^```$", texto, re.M | re.S)
    sesion = next((b for b in bloques_de(texto, "console") if "$ comprobar --clase" in b), None)
    if not programa or not sesion:
        # The teachers' guide must have one; another document may leave it to that guide.
        return [f"{documento} has no class session"] if "## Para el profesorado" in texto else []
    lineas = sesion.splitlines(keepends=True)
    ordenes = [l[2:] for l in lineas if l.startswith("$ ")]
    esperado = "".join(l for l in lineas if not l.startswith("$ "))
    env = dict(os.environ, PATH=os.path.dirname(comprobar) + os.pathsep + os.environ["PATH"])
    with tempfile.TemporaryDirectory() as t:
        (pathlib.Path(t) / "multiplo.c").write_text(programa.group(1), encoding="utf-8")
        for orden in ordenes:
            r = correr(["sh", "-c", orden], capture_output=True, cwd=t, env=env, timeout=TOPE)
        hechos = [a for a in ("notas.csv", "clase.json", "clase.xml", "clase.html")
                  if (pathlib.Path(t) / a).stat().st_size > 0]
    salida = r.stdout.decode("utf-8")
    propia = AISLAMIENTO.search(salida)
    if propia:
        esperado = AISLAMIENTO.sub(lambda _: propia.group(0), esperado)
    fallos = [] if salida == esperado and not r.stderr else [
        f"{documento}: comprobar --clase wrote\n{salida}{r.stderr.decode()}"
        f"the session shows\n{esperado}"]
    return fallos + ([f"{documento}: the class files made are only {hechos}"]
                     if len(hechos) != 4 else [])


def casos_propios(documento, texto, rutas, comprobar):
    """Failures of the case file the document shows, if any, run on our program."""
    fallos = []
    for bloque in bloques_de(texto, "json"):
        tabla = json.loads(bloque)
        with tempfile.TemporaryDirectory() as t:
            (pathlib.Path(t) / f"{tabla['programa']}.json").write_text(bloque, encoding="utf-8")
            r = correr([comprobar, "--estricto", "--casos", t, tabla["programa"],
                        rutas[tabla["programa"]]], capture_output=True, timeout=TOPE)
        final = f"{len(tabla['casos'])} de {len(tabla['casos'])} casos iguales\n"
        if r.returncode != 0 or not r.stdout.decode("utf-8").endswith(final):
            fallos.append(f"{documento}: its case file gives, status {r.returncode}\n"
                          f"{r.stdout.decode('utf-8')}{r.stderr.decode('utf-8')}")
    return fallos


def bloques_de(texto, clase):
    return re.findall(r"^```" + clase + r"\n(.*?)^```$", texto, re.M | re.S)


def a_la_vista(bloque):
    """A statement's block as the program writes it: each `·` ending a line is a blank."""
    return re.sub(r"·+$", lambda m: " " * len(m.group(0)), bloque, flags=re.M)


def blancos_ocultos(nombre, texto):
    """Failures for each line of a statement's blocks that ends in a blank nobody can see."""
    return [f"{nombre}: a line ends in a blank not shown as ·: {linea!r}"
            for clase in ("texto", "sesion") for b in bloques_de(texto, clase)
            for linea in b.splitlines() if linea != linea.rstrip()]


# How a statement heads the cases set apart by language: the languages they count in.
GRUPOS = {"No cuentan para nadie": (), "Cuentan solo en C": ("c",),
          "Cuentan en C y en C++": ("c", "c++")}


def por_lenguaje(nombre, prosa, casos, cuentan_en):
    """Failures of a statement whose lists of the cases set apart, by the languages they count
    in, are not the table's: a case counts in a language when each of its tags does."""
    fallos = []
    for cabeza, lenguajes in GRUPOS.items():
        m = re.search(r"\*\*" + re.escape(cabeza) + r"\*\*(.*?)(?=\n\s*- |\Z)", prosa, re.S)
        dichos = set(re.findall(r"`([a-z0-9_]+)`", m.group(1))) if m else set()
        tabla = {c.nombre for c in casos if c.etiquetas and tuple(
            l for l in ("c", "c++")
            if all(l in cuentan_en.get(e, ("c",)) for e in c.etiquetas)) == lenguajes}
        if tabla - dichos:
            fallos.append(f"{nombre}: «{cabeza}» leaves out {sorted(tabla - dichos)}")
        # Words in backquotes that are no case's name are not this check's business.
        de_mas = dichos & ({c.nombre for c in casos} - tabla)
        if de_mas:
            fallos.append(f"{nombre}: «{cabeza}» names {sorted(de_mas)}, "
                          "which the table does not set apart so")
    return fallos


def lo_que_dice(nombre, prosa, tabla, salidas):
    """Failures of a statement that does not name, as code, each fact its table says it must,
    or each worked example, which must be a whole line some case writes."""
    datos = runpy.run_path(str(tabla))
    codigo = set(re.findall(r"`([^`\n]+)`", re.sub(r"\s*\n\s*", " ", prosa)))
    fallos = [f"{nombre} does not say `{d}`" for d in datos.get("ENUNCIADO", ())
              if d not in codigo]
    for ejemplo in datos.get("EJEMPLOS", ()):
        if ejemplo not in codigo:
            fallos.append(f"{nombre} does not show the example `{ejemplo}`")
        # A tab is shown as <tab>; the example may follow a prompt on its line.
        escrito = ejemplo.replace("<tab>", "\t")
        if not any(l.endswith(escrito) for s in salidas for l in s.splitlines()):
            fallos.append(f"{nombre}: no case writes the example line {ejemplo!r}")
    return fallos


def enunciado(programa, ruta, env):
    """Failures of the statement of `programa`: its session, its texts, the cases it names."""
    archivo = AQUI.parent / "enunciados" / f"{programa}.md"
    if not archivo.is_file():
        return [f"{programa} has no statement {archivo}"]
    texto = archivo.read_text(encoding="utf-8")
    fallos = blancos_ocultos(archivo.name, texto)
    texto = re.sub(r"^```(texto|sesion)\n.*?^```$", lambda m: a_la_vista(m.group(0)), texto,
                   flags=re.M | re.S)
    sesiones = bloques_de(texto, "sesion")
    if len(sesiones) != 1:
        return [f"{archivo.name} has {len(sesiones)} sessions, expected 1"]
    respuestas = RESPUESTAS[programa]
    tecleado = "".join((r[1] if isinstance(r, tuple) else r) + "\n" for r in respuestas)
    r = correr([ruta], input=tecleado.encode(), capture_output=True, env=env, timeout=TOPE)
    esperado = sin_eco(sesiones[0], respuestas)
    if r.returncode != 0 or r.stdout.decode("utf-8") != esperado:
        fallos.append(f"{archivo.name}: the program wrote (status {r.returncode})\n"
                      f"{r.stdout.decode('utf-8')!r}\nthe session, less the terminal's echo, "
                      f"shows\n{esperado!r}")
    tabla = AQUI / "casos" / f"{programa}.py"
    casos = list({c.nombre: c for s in ("linux", "windows") for c in cargar(tabla, s)[0]}.values())
    salidas = [rellenar(c, c.salida).decode("utf-8", "replace") for c in casos]
    lineas = [l for b in bloques_de(texto, "texto") for l in b.splitlines() if l.strip()]
    if not lineas:
        fallos.append(f"{archivo.name} shows none of the program's texts")
    for linea in lineas:
        patron = re.compile("[^\n]*?".join(map(re.escape, re.split(r"<[^<>\n]+>", linea))))
        if not any(patron.search(s) for s in salidas):
            fallos.append(f"{archivo.name}: no case of the table writes {linea!r}")
    prosa = re.sub(r"^```.*?^```$", "", texto, flags=re.M | re.S)
    nombrados = set(re.findall(r"`([^`\n]+)`", prosa))
    fallos += lo_que_dice(archivo.name, prosa, tabla, salidas)
    fallos += por_lenguaje(archivo.name, prosa, casos,
                           runpy.run_path(str(AQUI / "casos" / "caso.py"))["CUENTAN_EN"])
    fallos += [f"{archivo.name} does not name the case {c.nombre}, "
               f"{'a choice' if c.eleccion else 'tagged ' + ', '.join(c.etiquetas)}"
               for c in casos if (c.eleccion or c.etiquetas) and c.nombre not in nombrados]
    return fallos


def main():
    corte = sys.argv.index("--")
    documentos = sys.argv[1:corte]
    rutas = dict(a.split("=", 1) for a in sys.argv[corte + 1:])
    comprobar = rutas.pop("comprobar")
    env = dict(os.environ, LOGIN_CONFIG=str(AQUI.parent / "acceso" / "login.conf.ejemplo"))
    c = Comprobaciones()
    for documento in documentos:
        texto = pathlib.Path(documento).read_text(encoding="utf-8")
        c.sin_fallos(alumno(documento, texto, comprobar))
        c.sin_fallos(casos_propios(documento, texto, rutas, comprobar))
        c.sin_fallos(clase(documento, texto, comprobar))
        bloques = re.findall(r"^```text\n(.*?)^```$", texto, re.M | re.S)
        if not c.comprobar(len(bloques) == len(SESIONES),
                           f"{documento} has {len(bloques)} sessions, expected {len(SESIONES)}"):
            continue
        for (programa, respuestas), bloque in zip(SESIONES, bloques):
            tecleado = "".join((r[1] if isinstance(r, tuple) else r) + "\n" for r in respuestas)
            r = correr([rutas[programa]], input=tecleado.encode(), capture_output=True, env=env,
                       timeout=TOPE)
            salida = r.stdout.decode("utf-8")
            esperado = sin_eco(bloque, respuestas)
            c.comprobar(r.returncode == 0 and coincide(programa, esperado, salida),
                        f"{documento}, {programa}: the program wrote (status {r.returncode})\n"
                        f"{salida!r}\nthe session, less the terminal's echo, shows\n{esperado!r}")
    for programa in sorted(RESPUESTAS):
        c.sin_fallos(enunciado(programa, rutas[programa], env))
    return c.informe()


if __name__ == "__main__":
    sys.exit(main())
