#!/usr/bin/env python3
"""comprobar --clase on a class folder made here, as a teacher has one: students' sources in C
and Python (on Windows, their executables), right, wrong, not compiling, crashing and missing.
The table, the four files, the isolation of the runs, their memory limit and Ctrl-C are checked.

    clase.py [--emulador CMD] --sistema linux|windows [--escenario NOMBRE]... COMPROBAR
             [HOLA MULTIPLO ALUMNO SIN_FIN]
    clase.py --sistema linux|windows --lista

Each scenario is a test of its own (escenarios() names them); without --escenario, all run.

On Windows the students hand in executables: our own hola and multiplo, the test's learner's
multiplo (ALUMNO), which is right, and a program that never ends (SIN_FIN), to be stopped.
"""

import argparse
import contextlib
import csv
import io
import json
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from ejecucion import PLAZO, TOPE, Comprobaciones, correr, entorno
from pantalla import GUION, Pantalla

AQUI = pathlib.Path(__file__).resolve().parent


@contextlib.contextmanager
def solo_el_compilador():
    """A folder for PATH with the C compiler and what it calls, and nothing else: no bubblewrap,
    no similarity tester."""
    sin = tempfile.mkdtemp()
    try:
        for programa in ("cc", "gcc", "ld", "as"):
            destino = shutil.which(programa)
            if destino:
                os.symlink(destino, os.path.join(sin, programa))
        yield sin
    finally:
        shutil.rmtree(sin)


HOLA = '#include <stdio.h>\nint main(void) { printf("Hola, mundo!\\n"); return 0; }\n'
MULTIPLO = """#include <stdio.h>

int main(void) {
    int a = 0, b = 0;
    printf("Inserte un número\\n> ");
    scanf("%d", &a);
    printf("Inserte otro número\\n> ");
    scanf("%d", &b);
    if (COMO)
        printf("%d es múltiplo de %d\\n", a, b);
    else
        printf("%d NO es múltiplo de %d\\n", a, b);
    return 0;
}
"""
BIEN = "b == 0 ? a == 0 : b == -1 || a % b == 0"
MULTIPLO_PY = """a = int(input("Inserte un número\\n> "))
b = int(input("Inserte otro número\\n> "))
es = a == 0 if b == 0 else (b == -1 or a % b == 0)
print(f"{a} es múltiplo de {b}" if es else f"{a} NO es múltiplo de {b}")
"""

# The class: one right in C, one wrong (the test reversed), one whose hola does not compile and
# who handed in no multiplo, one in Python, and one whose multiplo divides by a divisor 0.
CLASE = {
    "ana": {"hola.c": HOLA, "multiplo.c": MULTIPLO.replace("COMO", BIEN)},
    "beto": {"hola.py": 'print("Hola mundo")\n',
             "multiplo.c": MULTIPLO.replace("COMO", f"!({BIEN})")},
    "carla": {"hola.c": HOLA.replace(");", ")")},
    "dani": {"multiplo.c": MULTIPLO.replace("COMO", "a % b == 0")},
    "eva": {"multiplo.py": MULTIPLO_PY},
}
# Its table. Each is judged on the cases of its own language: multiplo's case of C counts for
# the C students (14) and not for eva's Python (13), whatever the classmates wrote. Beto's
# reversed test gets none right. Eva's Python ends with an error on what is not a number, and
# dani's C by SIGFPE with a divisor 0: both ERROR. Crashes in choices take at most 2 points of
# 10: dani's in all 7 of multiplo's, 2 (8, a total of 4); eva's in 3 of them, 6/7. Eva's crash in
# the case of C costs nothing.
TABLA = """\
alumno         hola          multiplo      nota
ana            2/2           14/14         10
beto           0/2           0/14          0
carla          no compila    no entregado  0
dani           no entregado  14/14 ERROR   4
eva            no entregado  13/13 ERROR   4.57
pasan          1 de 5        1 de 5
cuentan C      2             14
cuentan otros  2             13
"""
# What the table ends with: per program, how the marks spread and what fails most, with the
# most common reason; eva's Python and dani's C end badly on what is not a number, each its way.
RESUMEN = """\
Por programa, cuántas notas hay en cada tramo y los casos que más fallan:
  hola: 0–2: 2 · 2–4: 0 · 4–6: 0 · 6–8: 0 · 8–10: 1; 2 no lo entregaron
    sin_entrada: mal en 1 de 2 (la salida es distinta)
    con_entrada: mal en 1 de 2 (la salida es distinta)
  multiplo: 0–2: 1 · 2–4: 0 · 4–6: 0 · 6–8: 0 · 8–10: 3; 1 no lo entregó
    no_numerico: mal en 2 de 4 (entre otras: terminó por la señal SIGFPE (8):
      una división entera …)
    segundo_no_numerico: mal en 2 de 4 (entre otras: terminó por la señal SIGFPE
      (8): una división entera …)
    sin_entrada: mal en 2 de 4 (entre otras: terminó por la señal SIGFPE (8):
      una división entera …)

"""
# The bars' colours on the class page (comprobar/clase/resumen.cpp): the lowest band and 8–10,
# each of which some mark is in.
BARRAS = [(0xD6, 0x45, 0x41), (0x3A, 0x9D, 0x5D)]


def hacer_clase(carpeta, alumnos):
    for alumno, archivos in alumnos.items():
        for nombre, texto in archivos.items():
            ruta = carpeta / alumno / nombre
            ruta.parent.mkdir(parents=True, exist_ok=True)
            if isinstance(texto, pathlib.Path):
                shutil.copy(texto, ruta)
            else:
                ruta.write_text(texto, encoding="utf-8")


def tabla_de(salida):
    """The table comprobar wrote: from its header row to its last line."""
    inicio = salida.find("alumno  ")
    return salida[inicio:] if inicio >= 0 else ""


def archivos(c, t, clase, r, navegador):
    """The four files: the CSV's rows are the table's, the JSON follows its schema and agrees
    with it, the JUnit XML parses with a suite per student and program, the page renders the
    table in a real browser."""
    problemas = []
    filas = list(csv.reader(io.StringIO((t / "notas.csv").read_text(encoding="utf-8"),
                                        newline="")))
    # As a grade book imports it: an identifier, the name, a mark per program and a total, each
    # a number; dani's crashes on the choices of a divisor 0 count against his multiplo.
    notas = {f[1]: [float(x) for x in f[2:]] for f in filas[1:]}
    dani = notas.get("dani", [0, 0, 0])
    if filas[0] != ["identificador", "alumno", "hola", "multiplo", "total"] or \
            notas.get("ana") != [10, 10, 10] or notas.get("beto") != [0, 0, 0] or \
            not 0 < dani[1] < 10 or abs(dani[2] - dani[1] / 2) > 0.01 or \
            [f[0] for f in filas[1:]] != ["ana", "beto", "carla", "dani", "eva"]:
        problemas.append(f"CSV {filas}")
    datos = json.loads((t / "clase.json").read_text(encoding="utf-8"))
    if [a["nota"] for a in datos["alumnos"]] != [notas[a["nombre"]][2] for a in datos["alumnos"]]:
        problemas.append(f"JSON marks {[a['nota'] for a in datos['alumnos']]} against CSV")
    eva = datos["alumnos"][4]["programas"]["multiplo"]
    carla = datos["alumnos"][2]["programas"]["hola"]
    if (datos["formato"], datos["version"], datos["programas"]) != (
            "comprobar-clase", 1, ["hola", "multiplo"]):
        problemas.append(f"JSON heading {datos['formato']} {datos['version']}")
    if eva["estado"] != "comprobada" or eva["bien"] != 13 or eva["cuentan"] != 13 or \
            not eva["termino_mal"] or eva["paso"]:
        problemas.append(f"JSON for eva's multiplo: {eva}")
    # Eva's Python meets its case of C ("21 7" on one line) with an uncaught error: a case that
    # does not count for its language counts in no way, its crash included.
    veredictos = {k["nombre"]: k["veredicto"] for k in eva["casos"]}
    if not set(veredictos.values()) <= {"bien", "mal", "eleccion", "de_c"} or \
            veredictos["misma_linea"] != "de_c":
        problemas.append(f"JSON verdicts for eva: {veredictos}")
    if carla["estado"] != "no_compila" or "error" not in carla["informe"]:
        problemas.append(f"JSON for carla's hola: {carla}")
    suites = ET.parse(t / "clase.xml").getroot().findall("testsuite")
    nombres = {s.get("name") for s in suites}
    if len(suites) != 10 or "dani/multiplo" not in nombres:
        problemas.append(f"JUnit suites {sorted(nombres)}")
    c.sin_fallos([f"files: {p}" for p in problemas])
    if navegador:
        import navegador as nav
        # The rows «cuentan» the header speaks of, and the class at a glance, its bars drawn.
        esperados = ["ana 2/2 14/14", "carla no compila no entregado", "pasan 1 de 5 1 de 5",
                     "cuentan C 2 14", "cuentan otros 2 13",
                     "hola: notas de 3 entregas (2 no lo entregaron)",
                     "sin_entrada: mal en 2 de 4 (entre otras: terminó por la señal"]
        c.sin_fallos(["HTML: " + p for p in nav.comprobar_en_navegador(t / "clase.html",
                                                                        esperados, BARRAS)])
        informes(c, t / "informes", nav)


def informes(c, carpeta, nav):
    """A page per student to hand back: each holds that student's row, reports and diffs,
    and no other student's name, as Chromium prints it and in the DOM it builds."""
    nombres = list(CLASE)
    archivos = sorted(p.name for p in carpeta.iterdir())
    c.comprobar(archivos == [".comprobar-informes"] + [f"{n}.html" for n in nombres],
                f"report files {archivos}")
    propios = {"ana": ["ana 2/2 14/14 10", "[bien] multiplo_12_4"],
               "dani": ["dani no entregado 14/14 ERROR 4", "división"],
               "carla": ["error"]}
    for nombre in nombres:
        problemas, impreso, dom = nav.textos_de_pagina(carpeta / f"{nombre}.html")
        lineas = [" ".join(l.split()) for l in impreso.splitlines()]
        for texto in propios.get(nombre, [nombre]):
            if not any(texto in l for l in lineas):
                problemas.append(f"no rendered line holds {texto!r}")
        for otro in nombres:
            if otro != nombre and (re.search(rf"\b{otro}\b", impreso) or
                                   re.search(rf"\b{otro}\b", dom)):
                problemas.append(f"it names {otro}")
        c.sin_fallos([f"{nombre}'s report: {p}" for p in problemas[:3]] +
                     ([f"{nombre}'s report reads:\n{impreso}"] if problemas else []))


def tabla(c, comprobar, emulador, env, navegador):
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", CLASE)
        r = correr(emulador.split() + [comprobar, "--clase", "clase", "--tiempo", "2",
                                       "--csv", "notas.csv", "--json", "clase.json",
                                       "--junit", "clase.xml", "--html", "clase.html",
                                       "--informes", "informes"],
                   emulador, capture_output=True, timeout=TOPE, cwd=t, env=env)
        salida = r.stdout.decode("utf-8", "replace")
        c.comprobar(r.returncode == 0 and tabla_de(salida).startswith(TABLA + "\n" + RESUMEN)
                    and not r.stderr,
                    f"the table, status {r.returncode}:\n{salida}{r.stderr.decode()}"
                    f"expected:\n{TABLA}\n{RESUMEN}")
        # Run as root, the students' programs would have its rights: said first.
        c.comprobar(("AVISO: comprobar corre como administrador" in salida) ==
                    (os.geteuid() == 0), f"root's warning, as uid {os.geteuid()}:\n{salida}")
        c.comprobar("Cada entrega se juzga con los casos de su lenguaje" in salida,
                    f"the header does not say each is judged on its language's cases:\n{salida}")
        archivos(c, t, t / "clase", r, navegador)


# A C multiplo that reads a line at a time and crashes when two numbers share it: on
# multiplo's case of C, which --sin scanf_varias_en_una_linea sets apart.
ESTRELLA = MULTIPLO.replace("#include <stdio.h>\n", """#include <stdio.h>
#include <stdlib.h>

static int leer(void) {
    char linea[64];
    char* fin = NULL;
    if (fgets(linea, sizeof linea, stdin) == NULL)
        return 0;
    long v = strtol(linea, &fin, 10);
    if (*fin == ' ') {
        int* volatile nada = NULL;
        return *nada;
    }
    return (int)v;
}
""").replace('scanf("%d", &a)', "a = leer()").replace('scanf("%d", &b)', "b = leer()") \
    .replace("COMO", BIEN)


def lenguajes_y_sin(c, comprobar, env):
    """A crash counts wherever it happens, also in a case set apart; the C students' reports
    are a C program's, with a Python classmate; --sin sets a tag apart only where a table has
    it, and a tag no table has is refused."""
    clase = {"ana": CLASE["ana"], "eva": CLASE["eva"],
             "fran": {"hola.c": HOLA, "multiplo.c": ESTRELLA}}
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", clase)
        for sin, esperadas in [([], ["ana 2/2 14/14", "fran 2/2 13/14 ERROR",
                                     "cuentan otros 2 13"]),
                               (["--sin", "scanf_varias_en_una_linea"],
                                ["ana 2/2 13/13", "fran 2/2 13/13 ERROR", "pasan 2 de 3 1 de 3"])]:
            r = correr([comprobar, "--clase", "clase", "--tiempo", "2", "--json", "c.json",
                        "--junit", "c.xml"] + sin, capture_output=True, timeout=TOPE, cwd=t,
                       env=env)
            salida = r.stdout.decode("utf-8", "replace")
            filas = [" ".join(linea.split()) for linea in salida.splitlines()]
            c.comprobar(r.returncode == 0 and
                        all(any(f.startswith(e) for f in filas) for e in esperadas),
                        f"{sin}: status {r.returncode}, expected {esperadas}:\n{salida}"
                        f"{r.stderr.decode()}")
            datos = json.loads((t / "c.json").read_text(encoding="utf-8"))
            fran = datos["alumnos"][2]["programas"]["multiplo"]
            ana = datos["alumnos"][0]["programas"]["multiplo"]
            misma = [k for k in fran["casos"] if k["nombre"] == "misma_linea"]
            c.comprobar(not fran["paso"] and misma and misma[0]["veredicto"] == "mal" and
                        "No es un programa en C" not in ana["informe"],
                        f"{sin}: fran's crash {misma}, ana's report {ana['informe'][:200]}")
            fallos = [f.get("message", "") for f in ET.parse(t / "c.xml").getroot().iter("failure")]
            c.comprobar(any("señal" in f for f in fallos), f"{sin}: JUnit failures {fallos}")
        # Marks out of 100, hola weighing 3 and multiplo 1: eva's crashes in 3 of multiplo's 7
        # choices take 3/7 of the 20 points such crashes may take; the one in the case of C,
        # which is not hers, nothing.
        r = correr([comprobar, "--clase", "clase", "--sobre", "100", "--pesos", "hola=3",
                    "--csv", "notas.csv"], capture_output=True, timeout=TOPE, cwd=t, env=env)
        filas = list(csv.reader(io.StringIO((t / "notas.csv").read_text(encoding="utf-8"),
                                            newline="")))
        notas = {f[1]: [float(x) for x in f[2:]] for f in filas[1:]}
        esperadas = {"ana": [100, 100, 100], "eva": [0, 100 - 60 / 7, (100 - 60 / 7) / 4],
                     "fran": [100, 1300 / 14, 75 + 325 / 14]}
        c.comprobar(r.returncode == 0 and notas.keys() == esperadas.keys() and all(
            abs(x - y) < 0.006 for a in notas for x, y in zip(notas[a], esperadas[a])),
            f"--sobre 100 --pesos hola=3: {notas}, expected {esperadas}")
        r = correr([comprobar, "--clase", "clase", "--sin", "no_hay_tal"], capture_output=True,
                   timeout=TOPE, cwd=t, env=env)
        error = r.stderr.decode("utf-8", "replace")
        c.comprobar(r.returncode == 2 and "«no_hay_tal»" in error,
                    f"--sin with a tag no table has: status {r.returncode}, {error}")


# media in Python, right in every case that counts for it, that ends with an error on what is
# not a number and on no input at all: both of its choices.
MEDIA_PY = """print("Ingrese hasta 2 datos (ingrese 0 para terminar)")
datos = []
while len(datos) < 2:
    x = float(input("> "))
    if x == 0:
        break
    datos.append(x)
print(f"La media de todos los datos es: {sum(datos) / len(datos):.2f}" if datos
      else "La media de todos los datos es: -nan")
"""
MEDIA_PY_BIEN = MEDIA_PY.replace('    x = float(input("> "))\n', """    try:
        x = float(input("> "))
    except (ValueError, EOFError):
        break
""")


def credito(c, comprobar, env):
    """What is right is credited: a multiplo whose prompts lack their accents is worth 3/4, one
    that shows each prompt after its read 1/2, each case told as such in the JSON and its report;
    a media right in every counted case that crashes in both its choices loses 2 of 10, no more.
    --forma and --tarde change the parts, 0 for the strict rule, and a decimal comma is taken."""
    bien = MULTIPLO.replace("COMO", BIEN)
    sin_tilde = bien.replace("un número", "un numero").replace("otro número", "otro numero")
    tarde = bien
    for v in "ab":
        pregunta = "un" if v == "a" else "otro"
        tarde = tarde.replace(f'printf("Inserte {pregunta} número\\n> ");\n    scanf("%d", &{v});',
                              f'scanf("%d", &{v});\n    printf("Inserte {pregunta} número\\n> ");'
                              f"\n    fflush(stdout);")
    clase = {"ana": {"multiplo.c": bien, "media.py": MEDIA_PY_BIEN},
             "bea": {"multiplo.c": sin_tilde}, "ciro": {"multiplo.c": tarde},
             "dora": {"media.py": MEDIA_PY}}
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", clase)
        if tarde == bien or "scanf(\"%d\", &b);\n    printf" not in tarde:
            c.comprobar(False, f"the late multiplo is not late:\n{tarde}")
        for opciones, esperadas in [
                ([], {"ana": [10, 10, 10], "bea": [0, 7.5, 3.75], "ciro": [0, 5, 2.5],
                      "dora": [8, 0, 4]}),
                (["--forma", "0", "--tarde", "0"], {"ana": [10, 10, 10], "bea": [0, 0, 0],
                                                   "ciro": [0, 0, 0], "dora": [8, 0, 4]}),
                (["--forma", "0,5", "--tarde", "0.25", "--sobre", "100"],
                 {"ana": [100, 100, 100], "bea": [0, 50, 25], "ciro": [0, 25, 12.5],
                  "dora": [80, 0, 40]})]:
            r = correr([comprobar, "--clase", "clase", "--tiempo", "5", "--python",
                        sys.executable, "--csv", "notas.csv", "--json", "c.json"] + opciones,
                       capture_output=True, timeout=TOPE, cwd=t, env=env)
            salida = r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")
            filas = list(csv.reader(io.StringIO((t / "notas.csv").read_text(encoding="utf-8"),
                                                newline="")))
            notas = {f[1]: [float(x) for x in f[2:]] for f in filas[1:]}
            c.comprobar(r.returncode == 0 and filas[0] == ["identificador", "alumno", "media",
                                                           "multiplo", "total"] and
                        notas == esperadas,
                        f"{opciones}: status {r.returncode}, marks {notas}, expected "
                        f"{esperadas}:\n{salida}")
            datos = json.loads((t / "c.json").read_text(encoding="utf-8"))
            forma, tarde_ = (0.5, 0.25) if opciones[1:2] == ["0,5"] else \
                (0, 0) if opciones else (0.75, 0.5)
            c.comprobar(datos["creditos"] == {"forma": forma, "tarde": tarde_},
                        f"{opciones}: JSON's credits {datos['creditos']}")
        alumnos = {a["nombre"]: a["programas"] for a in datos["alumnos"]}

        def contados(alumno, programa):
            return [k for k in alumnos[alumno][programa]["casos"] if k["cuenta"]]
        # Every counted case of bea's is only form, told with the first word that differs.
        suyos = contados("bea", "multiplo")
        c.comprobar(len(suyos) == 14 and all(
            k["veredicto"] == "mal" and k["diferencia"] == "forma" and
            "la salida solo difiere en las tildes: «numero» donde va «número»" in k["razon"]
            for k in suyos), f"bea's cases: {suyos[:2]}")
        c.comprobar("solo difiere en las tildes: «numero» donde va «número»" in
                    " ".join(alumnos["bea"]["multiplo"]["informe"].split()),
                    f"bea's report: {alumnos['bea']['multiplo']['informe'][:600]}")
        suyos = contados("ciro", "multiplo")
        c.comprobar(len(suyos) == 14 and all(
            k["diferencia"] == "tarde" and "sin haber mostrado antes su pregunta" in k["razon"]
            for k in suyos), f"ciro's cases: {suyos[:2]}")
        # dora's crashes are in her choices, which say none; ana's passes say none either.
        suyos = alumnos["dora"]["media"]["casos"]
        elecciones = [k for k in suyos if not k["cuenta"] and k["veredicto"] != "de_c"]
        c.comprobar(len(elecciones) == 2 and all(
            k["veredicto"] == "mal" and k["diferencia"] == "ninguna" for k in elecciones) and
            all(k["veredicto"] == "bien" and k["diferencia"] == "ninguna"
                for k in suyos if k["cuenta"]) and
            all(k["diferencia"] == "ninguna" for k in contados("ana", "multiplo")),
            f"dora's cases: {suyos}")


def plataformas(c, comprobar, env):
    """Files as students name them and folders as course platforms hand them out: Moodle's
    folders (the text-only one beside them is no file), its files without folders, Canvas's;
    each student's number kept, and every file not taken said in the table's notes and the
    JSON."""
    bien = MULTIPLO.replace("COMO", BIEN)
    clase = {
        "García López, Ana_12345_assignsubmission_file_": {"Multiplo (1).c": bien,
                                                           "hola/main.c": HOLA},
        "García López, Ana_12345_assignsubmission_onlinetext_": {"onlinetext.html": "<p>hola</p>"},
        "Pérez, Beto_23456_assignsubmission_onlinetext_": {"onlinetext.html": "<p>no sé</p>"},
        "gil": {"TP1_multiplo.c": bien, "main.c": HOLA},
    }
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", clase)
        (t / "clase" / "Ruiz, Carla_34567_assignsubmission_file_multiplo.c").write_text(bien)
        # With no #include, as a learner forgets it: it compiles, with a warning.
        (t / "clase" / "diazdani_late_45678_998877_hola-1.c").write_text(
            'int main(void) { puts("Hola, mundo!"); return 0; }\n')
        r = correr([comprobar, "--clase", "clase", "--json", "c.json"], capture_output=True,
                   timeout=TOPE, cwd=t, env=env)
        salida = r.stdout.decode("utf-8", "replace")
        filas = [" ".join(linea.split()) for linea in salida.splitlines()]
        esperadas = ["alumno hola multiplo", "García López, Ana 2/2 14/14",
                     "Pérez, Beto no entregado no entregado", "Ruiz, Carla no entregado 14/14",
                     "diazdani 2/2 no entregado", "gil no entregado 14/14",
                     "gil: main.c: no sé de qué programa es",
                     "Pérez, Beto: en la plataforma solo escribió texto en la página: ningún "
                     "archivo"]
        faltan = [e for e in esperadas if not any(f.startswith(e) for f in filas)]
        c.comprobar(r.returncode == 0 and not faltan,
                    f"platforms: status {r.returncode}, missing {faltan}:\n{salida}"
                    f"{r.stderr.decode()}")
        datos = json.loads((t / "c.json").read_text(encoding="utf-8"))
        dani = [a["programas"]["hola"] for a in datos["alumnos"] if a["nombre"] == "diazdani"]
        c.comprobar(dani and "puts" in dani[0]["avisos"] and "puts" not in dani[0]["informe"],
                    f"the compiler's warnings: {dani}")
        vistos = {a["nombre"]: (a["identificador"], a["notas"],
                                a["programas"]["multiplo"]["archivo"]) for a in datos["alumnos"]}
        c.comprobar(vistos.get("García López, Ana") == ("12345", [], "Multiplo (1).c") and
                    vistos.get("diazdani", [""])[0] == "45678" and
                    vistos.get("gil", ["", []])[1] == ["main.c: no sé de qué programa es"],
                    f"platforms in JSON: {vistos}")


def copias(c, comprobar, env):
    """Copies are flagged per program, in the notes and the JSON, by similarity-tester: the same
    bytes (only they are said to be identical), the same with other names or but for an accent,
    a Python copy; another way of writing it is not. Without
    the comparer on PATH, only the same bytes are looked for, and that is said."""
    bien = MULTIPLO.replace("COMO", BIEN)
    renombrado = bien.replace("a = 0", "x = 0").replace("&a", "&x").replace(", a, b", ", x, b") \
        .replace("b == 0 ? a == 0 : b == -1 || a % b", "b == 0 ? x == 0 : b == -1 || x % b")
    otra = MULTIPLO.replace("COMO", "b == 0 ? a == 0 : (b == -1 ? 1 : a - (a / b) * b == 0)") \
        .replace("int a = 0, b = 0;", "int a = 0;\n    int b = 0;\n    int es = 0;")
    clase = {"ana": {"multiplo.c": bien}, "beto": {"multiplo.c": bien},
             "carla": {"multiplo.c": renombrado}, "dani": {"multiplo.c": otra},
             "eva": {"multiplo.py": MULTIPLO_PY}, "fran": {"multiplo.py": MULTIPLO_PY + "\n"},
             "gema": {"multiplo.c": bien.replace("Inserte un número", "Inserte un numero")}}
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", clase)
        orden = [comprobar, "--clase", "clase", "--python", sys.executable, "--json", "c.json"]
        r = correr(orden, capture_output=True, timeout=TOPE, cwd=t, env=env)
        salida = r.stdout.decode("utf-8", "replace")
        datos = json.loads((t / "c.json").read_text(encoding="utf-8"))
        pares = {tuple(p["alumnos"]): p["porcentaje"] for p in datos["parecidos"]}
        identicos = {tuple(p["alumnos"]) for p in datos["parecidos"] if p["identicos"]}
        # Gema's differs from ana's in an accent: the comparer, which reads words, says 100 %.
        gema = pares.get(("ana", "gema"), 0)
        c.comprobar(datos["parecidos_buscados"] and pares.get(("ana", "beto")) == 100 and
                    {("ana", "carla"), ("beto", "carla"), ("eva", "fran")} <= pares.keys() and
                    not any("dani" in p for p in pares) and identicos == {("ana", "beto")} and
                    "multiplo: ana y beto, idénticos\n" in salida and gema >= 90 and
                    f"multiplo: ana y gema, {gema} % igual" +
                    (", no idénticos\n" if gema == 100 else "\n") in salida,
                    f"copies: {pares}\n{salida}{r.stderr.decode()}")
        with solo_el_compilador() as sin:
            # No bubblewrap there either: the class runs only when told it may run unisolated.
            r = correr(orden + ["--sin-aislamiento"], capture_output=True, timeout=TOPE, cwd=t,
                       env=dict(env, PATH=sin))
        salida = " ".join(r.stdout.decode("utf-8", "replace").split())
        datos = json.loads((t / "c.json").read_text(encoding="utf-8"))
        pares = [tuple(p["alumnos"]) for p in datos["parecidos"]]
        c.comprobar(not datos["parecidos_buscados"] and pares == [("ana", "beto")] and
                    "multiplo: ana y beto, idénticos" in salida and
                    "No se buscaron copias: no se encuentra sim_c, sim_text" in salida,
                    f"copies without similarity-tester: {pares}\n{salida}")


# A hola that reads on past the end of its input, straight from the terminal, as if it never
# came; one that spins; and a Python hola that keeps asking once its input has ended.
ESPERA = ("#include <unistd.h>\nint main(void) { char c; for (;;) (void)read(0, &c, 1); }\n")
GIRA = "int main(void) { for (volatile int i = 0;; ++i) {} }\n"
ESPERA_PY = """while True:
    try:
        input()
    except EOFError:
        pass
"""
# A Python that names the interpreter it runs, each time it is started, in REGISTRO.
CUNA = """#!/bin/sh
echo x >> "REGISTRO"
exec PYTHON "$@"
"""


def sin_fin(c, comprobar, env):
    """A program that can no longer get on ends at once, each with its reason, in one
    program's check and in a class: waiting past its input's end, or spinning (at the
    processor's limit, before the wall clock's); the class asks its Python which interpreter it
    is once, and runs that."""
    razones = {"espera": "siguió esperando entrada después del final",
               "gira": "gastó el tiempo de procesador que tiene (--cpu)"}
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        for nombre, fuente in (("espera", ESPERA), ("gira", GIRA)):
            (t / f"{nombre}.c").write_text(fuente)
            subprocess.run(["cc", "-o", t / nombre, t / f"{nombre}.c"], check=True)
            inicio = time.monotonic()
            r = correr([comprobar, "--tiempo", "60", "hola", str(t / nombre)],
                       capture_output=True, timeout=TOPE, env=env)
            tardo = time.monotonic() - inicio
            # Lines are folded at 80 columns: read as one.
            salida = " ".join(r.stdout.decode("utf-8", "replace").split())
            c.comprobar(r.returncode == 1 and salida.count(razones[nombre]) == 2 and tardo < 30,
                        f"{nombre} alone: status {r.returncode} in {tardo:.1f} s\n{salida}")
        registro = t / "registro"
        cuna = t / "python_en_cuna"
        cuna.write_text(CUNA.replace("REGISTRO", str(registro)).replace("PYTHON", sys.executable))
        cuna.chmod(0o755)
        hacer_clase(t / "clase", {"ana": {"hola.c": ESPERA}, "beto": {"hola.c": GIRA},
                                  "carla": {"hola.py": ESPERA_PY},
                                  "dani": {"hola.py": 'print("Hola, mundo!")\n'}})
        inicio = time.monotonic()
        r = correr([comprobar, "--clase", "clase", "--tiempo", "60", "--python", str(cuna),
                    "--json", "c.json"], capture_output=True, timeout=TOPE, cwd=t, env=env)
        tardo = time.monotonic() - inicio
        datos = json.loads((t / "c.json").read_text(encoding="utf-8"))
        informes = {a["nombre"]: " ".join(a["programas"]["hola"]["informe"].split())
                    for a in datos["alumnos"]}
        veces = registro.read_text().count("x") if registro.exists() else 0
        c.comprobar(r.returncode == 0 and tardo < 30 and razones["espera"] in informes["ana"] and
                    razones["gira"] in informes["beto"] and razones["espera"] in informes["carla"]
                    and "[bien]" in informes["dani"] and veces == 1,
                    f"a class that never ends: status {r.returncode} in {tardo:.1f} s, the "
                    f"interpreter started {veces} times by its name\n{informes}")


# A multiplo that sleeps for ever; and a right one that then reads on to the end of its input
# and writes for ever, now and then or as fast as it can.
DUERME = "#include <unistd.h>\nint main(void) { for (;;) pause(); }\n"
TRAS_EL_FIN = MULTIPLO.replace("COMO", BIEN).replace("#include <stdio.h>", """#include <stdio.h>
#include <unistd.h>""").replace("    return 0;", """    while (getchar() != EOF) {
    }
    for (;;) {
        puts("otra vez");
        PAUSA
    }""")
DESPACIO = TRAS_EL_FIN.replace("PAUSA", "fflush(stdout); usleep(200000);")
DEPRISA = TRAS_EL_FIN.replace("PAUSA", "")


def gastado(de_ana, corridos):
    """The cases past the first `corridos` of a program whose budget of 3 s is spent, as its
    JSON has them: not run, a fail where they count, set apart as they were where they do not."""
    return [(n, v if v != "bien" else "mal", f"{n}: no se corrió: el programa ya gastó 3 s" +
             ("; no cuenta" if v != "bien" else "")) for n, v, _ in de_ana[corridos:]]


def presupuesto(c, comprobar, env):
    """One program holds a class no longer than its budget, three times a case's limit, which
    the header says: the cases a sleeper or a slow writer has left then are not run, and fail;
    a writer past its input's end is stopped in each counted case as soon as its output can no
    longer be right; a right program gets all its cases."""
    mas = ("esperó más entrada de la que pide el ejercicio (respondió solo al acabarse la "
           "entrada, y quien teclea no la acaba)")
    cortado = ("la salida es distinta; siguió escribiendo después del final de su entrada: se "
               f"paró cuando su salida ya no podía ser la esperada; {mas}")
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", {"ana": {"multiplo.c": MULTIPLO.replace("COMO", BIEN)},
                                  "beto": {"multiplo.c": DUERME},
                                  "carla": {"multiplo.c": DESPACIO},
                                  "dani": {"multiplo.c": DEPRISA}})
        r = correr([comprobar, "--clase", "clase", "--tiempo", "1", "--json", "c.json"],
                   capture_output=True, timeout=TOPE, cwd=t, env=env)
        salida = " ".join(r.stdout.decode("utf-8", "replace").split())
        datos = json.loads((t / "c.json").read_text(encoding="utf-8"))
        casos = {a["nombre"]: [(k["nombre"], k["veredicto"], k["razon"]) for k in
                               a["programas"]["multiplo"]["casos"]] for a in datos["alumnos"]}
        de_ana = casos["ana"]
        # Its first cases count: three of them spend the budget of the two that never end.
        primeros = [n for n, v, _ in de_ana[:3] if v == "bien"]
        c.comprobar(len(de_ana) > 3 and len(primeros) == 3 and
                    all(v in ("bien", "eleccion") for _, v, _ in de_ana),
                    f"ana's multiplo passes: {de_ana}")
        esperados = {
            "beto": [(n, "mal", f"{n}: la salida es distinta; no terminó en 1 s")
                     for n in primeros] + gastado(de_ana, 3),
            "carla": [(n, "mal", f"{n}: la salida es distinta; no terminó en 1 s; {mas}")
                      for n in primeros] + gastado(de_ana, 3),
        }
        # The fast writer's counted cases are each stopped at once; those whose output is its
        # own run to their limit, and spend its budget.
        dani = casos["dani"]
        corridos = next((i for i, (_, _, razon) in enumerate(dani) if "no se corrió" in razon),
                        len(dani))
        esperados["dani"] = [(n, "mal", f"{n}: {cortado}") if v == "bien" else (n, "mal", razon)
                             for (n, v, _), (_, _, razon) in zip(de_ana, dani[:corridos])]
        esperados["dani"] += gastado(de_ana, corridos)
        for alumno, lista in esperados.items():
            c.comprobar(casos[alumno] == lista, f"{alumno}'s cases beyond the budget:\n"
                        f"{casos[alumno]}\nexpected\n{lista}")
        celdas = {a["nombre"]: a["programas"]["multiplo"]["celda"] for a in datos["alumnos"]}
        cuantos = sum(v == "bien" for _, v, _ in de_ana)
        c.comprobar(r.returncode == 0 and
                    celdas == {"ana": f"{cuantos}/{cuantos}", "beto": f"0/{cuantos} ERROR",
                               "carla": f"0/{cuantos} ERROR", "dani": f"0/{cuantos} ERROR"} and
                    "Los casos que un programa no pasa pueden gastarle 3 s en total: pasados, "
                    "los que le quedan no se corren y, si cuentan, fallan." in salida,
                    f"a class of a sleeper and writers: status {r.returncode}, {celdas}\n"
                    f"{salida}")


def desciende(pid, de):
    """Whether process `pid` is `de` or below it."""
    while pid > 1 and pid != de:
        estado = pathlib.Path(f"/proc/{pid}/stat").read_text()
        pid = int(estado[estado.rindex(")") + 2:].split()[1])
    return pid == de


LENTO = MULTIPLO.replace("int main(void) {", "int main(void) {\n    usleep(150000);").replace(
    "#include <stdio.h>", "#include <stdio.h>\n#include <unistd.h>")


def relevo(c, comprobar, env):
    """Once every program of a class has started, idle workers take the cases a slow one has
    left, each a stretch of its table, and what they say together is what one worker would
    have said: the same cases, verdicts, reasons and report, its first failures in full."""
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", {"ana": {"multiplo.c": LENTO.replace("COMO", BIEN)},
                                  "beto": {"multiplo.c": LENTO.replace("COMO", f"!({BIEN})")}})

        def de_la_clase(hilos):
            shutil.rmtree(t / "clase" / ".comprobar", ignore_errors=True)
            orden = [comprobar, "--clase", "clase", "-j", str(hilos), "--json", "c.json"]
            proceso = subprocess.Popen(orden, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       cwd=t, env=env)
            # The comprobars this class started for a stretch of a table, seen from outside
            # the sandbox; other tests' classes may run beside it.
            tramos = set()
            while proceso.poll() is None:
                # Listed and read one by one: a process may end between the two, and its
                # /proc then answers with any error.
                for pid in filter(str.isdigit, os.listdir("/proc")):
                    with contextlib.suppress(OSError, ValueError):
                        with open(f"/proc/{pid}/cmdline", "rb") as f:
                            args = f.read().split(b"\0")
                        if b"--para-la-clase" in args and desciende(int(pid), proceso.pid):
                            tramos.update(a for a in args if a.startswith(b"desde="))
                time.sleep(0.02)
            _, error = proceso.communicate(timeout=TOPE)
            if not (t / "c.json").exists():
                return proceso.returncode, tramos, {"sin JSON": error.decode("utf-8", "replace")}
            datos = json.loads((t / "c.json").read_text(encoding="utf-8"))
            programas = {a["nombre"]: a["programas"]["multiplo"] for a in datos["alumnos"]}
            return proceso.returncode, tramos, {
                n: (p["celda"], p["informe"], [(k["nombre"], k["veredicto"], k["razon"])
                                               for k in p["casos"]])
                for n, p in programas.items()}

        estado_solo, tramos_solo, solo = de_la_clase(1)
        estado, tramos, juntos = de_la_clase(4)
        c.comprobar(estado_solo == 0 and not tramos_solo and
                    str(solo.get("beto")).count("    entrada:") == 3,
                    f"one worker: status {estado_solo}, stretches {tramos_solo}, {solo}")
        c.comprobar(estado == 0 and len(tramos) >= 2, f"idle workers took no stretch of a slow "
                    f"program's table: status {estado}, {tramos}")
        for alumno in solo:
            c.comprobar(juntos.get(alumno) == solo[alumno], f"{alumno} checked by several "
                        f"workers:\n{juntos.get(alumno)}\nby one:\n{solo[alumno]}")


def otra_vez(c, comprobar, env):
    """A class run again takes each result kept for exactly what decides it, and nothing whose
    source, case table or compiler's flags changed; --alumno checks only those named and keeps
    the others' last results, even where their files changed since."""
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", {"ana": {"hola.c": HOLA},
                                  "beto": {"hola.c": HOLA.replace("Hola", "Adiós")}})
        casos = t / "casos"
        shutil.copytree(pathlib.Path(comprobar).parent.parent / "share" / "consolas-es" /
                        "casos", casos)

        def clase(*mas):
            r = correr([comprobar, "--clase", "clase", "--casos", str(casos), "--json",
                        "c.json"] + list(mas), capture_output=True, timeout=TOPE, cwd=t,
                       env=env)
            salida = " ".join(r.stdout.decode("utf-8", "replace").split())
            celdas = [a["programas"]["hola"]["celda"] for a in
                      json.loads((t / "c.json").read_text(encoding="utf-8"))["alumnos"]]
            tomados = re.search(r"(\d+) de 2 entregas no han cambiado", salida)
            return r.returncode, celdas, int(tomados.group(1)) if tomados else 0, salida

        pasos = []
        # The pages written inside the class are not taken for a student's folder after.
        pasos.append(("first", clase("--informes", "clase/informes"), ["2/2", "0/2"], 0))
        pasos.append(("again", clase(), ["2/2", "0/2"], 2))
        (t / "clase" / "beto" / "hola.c").write_text(HOLA + "/* arreglado */\n")
        pasos.append(("beto's source", clase(), ["2/2", "2/2"], 1))
        pasos.append(("the flags", clase("--cc", "cc -O1"), ["2/2", "2/2"], 0))
        tabla = json.loads((casos / "hola.json").read_text(encoding="utf-8"))
        for caso in tabla["casos"]:
            caso["salida"] = caso["salida"].replace("Hola", "Buenas")
        (casos / "hola.json").write_text(json.dumps(tabla, ensure_ascii=False),
                                         encoding="utf-8")
        pasos.append(("the table", clase(), ["0/2", "0/2"], 0))
        # Both change their hola; only beto is checked again, ana keeps her last result.
        (t / "clase" / "ana" / "hola.c").write_text(HOLA.replace("Hola", "Buenas"))
        (t / "clase" / "beto" / "hola.c").write_text(HOLA.replace("Hola", "Buenas"))
        pasos.append(("--alumno beto", clase("--alumno", "beto"), ["0/2", "2/2"], 0))
        for paso, (estado, celdas, tomados, salida), esperadas, reusados in pasos:
            c.comprobar(estado == 0 and celdas == esperadas and tomados == reusados,
                        f"{paso}: status {estado}, cells {celdas}, {tomados} taken from before; "
                        f"expected {esperadas}, {reusados}\n{salida}")
        estado, _, _, salida = clase("--alumno", "nadie")
        c.comprobar(estado == 2, f"--alumno nadie: status {estado}, {salida}")
        # Where nothing can be kept (a file in the way, which stops root too), the class is
        # still graded, and the teacher is told that the next run will take as long.
        # The pages' folder goes with the memory that recorded it as comprobar's.
        shutil.rmtree(t / "clase" / ".comprobar")
        shutil.rmtree(t / "clase" / "informes")
        (t / "clase" / ".comprobar").write_text("")
        r = correr([comprobar, "--clase", "clase", "--casos", str(casos)], capture_output=True,
                   timeout=TOPE, cwd=t, env=env)
        error = r.stderr.decode("utf-8", "replace")
        c.comprobar(r.returncode == 0 and "ana     2/2" in r.stdout.decode("utf-8", "replace") and
                    "no se pudieron guardar los resultados" in error and
                    "todo de nuevo" in error, f"nothing kept: status {r.returncode}, {error}")


def cabecera_cambiada(c, comprobar, env):
    """A result kept is taken again only when nothing the compiler could read changed: a header
    beside the source changed alone makes the program wrong, and the run says so."""
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hola = HOLA.replace('"Hola, mundo!\\n"', "MENSAJE").replace(
            "#include <stdio.h>\n", '#include <stdio.h>\n#include "mensaje.h"\n')
        hacer_clase(t / "clase", {"ana": {"hola.c": hola,
                                          "mensaje.h": '#define MENSAJE "Hola, mundo!\\n"\n'}})
        for paso, mensaje, nota in (("first", "Hola, mundo!", 10), ("again", "Hola, mundo!", 10),
                                    ("the header", "Adiós", 0)):
            (t / "clase" / "ana" / "mensaje.h").write_text(
                f'#define MENSAJE "{mensaje}\\n"\n', encoding="utf-8")
            r = correr([comprobar, "--clase", "clase", "--json", "c.json"], capture_output=True,
                       timeout=TOPE, cwd=t, env=env)
            salida = " ".join(r.stdout.decode("utf-8", "replace").split())
            dada = json.loads((t / "c.json").read_text(encoding="utf-8"))["alumnos"][0]["nota"]
            tomado = "1 de 1 entregas no han cambiado" in salida
            c.comprobar(r.returncode == 0 and dada == nota and tomado == (paso == "again"),
                        f"{paso}: status {r.returncode}, mark {dada}, taken {tomado}; expected "
                        f"{nota}\n{salida}")


def nombres(c, comprobar, env):
    """Rows in a Spanish list's order in the table and every file; --alumno finds a name typed
    without its accents, or names the nearest; the header counts as unchanged only the
    submissions of those checked that did not change, not one changed into a classmate's."""
    adios = HOLA.replace("Hola", "Adiós")
    clase_ = {"Ortega, Luis": {"hola.c": adios}, "beto": {"hola.c": HOLA},
              "Martínez Sanz, Raúl": {"hola.c": HOLA}, "Álvarez, Ana": {"hola.c": HOLA}}
    orden = ["Álvarez, Ana", "beto", "Martínez Sanz, Raúl", "Ortega, Luis"]
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", clase_)
        guardada = t / "clase" / ".comprobar"

        def clase(*mas):
            r = correr([comprobar, "--clase", "clase", "--csv", "n.csv", "--json", "c.json",
                        "--junit", "c.xml", "--html", "c.html", "--informes", "informes"] +
                       list(mas), capture_output=True, timeout=TOPE, cwd=t, env=env)
            return r.returncode, r.stdout.decode("utf-8", "replace"), \
                r.stderr.decode("utf-8", "replace")

        def memoria(salida):
            """The header's lines on what is taken from before, folded into one: after the
            limits and the budget."""
            return " ".join(salida[salida.index("fallan.\n") + 8:salida.index("\n\nalumno")]
                            .split())

        estado, salida, error = clase()
        filas = [l.split("  ")[0] for l in tabla_de(salida).splitlines()[1:5]]
        csv_ = [f[1] for f in csv.reader(io.StringIO((t / "n.csv").read_text("utf-8")))][1:]
        json_ = [a["nombre"] for a in
                 json.loads((t / "c.json").read_text(encoding="utf-8"))["alumnos"]]
        junit = [s.get("name").split("/")[0] for s in ET.parse(t / "c.xml").getroot()]
        html = re.findall(r'<tr><th><a href="#a\d+">([^<]*)</a>',
                          (t / "c.html").read_text(encoding="utf-8"))
        c.comprobar(estado == 0 and not error and
                    filas == csv_ == json_ == junit == html == orden,
                    f"the order: status {estado}, table {filas}, CSV {csv_}, JSON {json_}, "
                    f"JUnit {junit}, page {html}; expected {orden}\n{salida}{error}")
        pasos = [
            # Only Raúl is checked, his name typed as a keyboard without accents gives it.
            (["--alumno", "martinez sanz, RAUL"],
             "Solo se comprueba a los alumnos que se piden; de los demás se toman sus últimos "
             f"resultados (3).\n1 de 1 entregas no han cambiado desde que se comprobaron y se "
             f"toman de entonces ({guardada}: bórrala para comprobarlo todo de nuevo).\n"),
            # Luis's hola made the same as his classmates': changed, its result theirs.
            (None, "3 de 4 entregas no han cambiado desde que se comprobaron y se toman de "
             "entonces.\n1 de 4 entregas ha cambiado y es igual que otra ya comprobada: se toma "
             f"su resultado ({guardada}: bórrala para comprobarlo todo de nuevo).\n"),
            ([], "4 de 4 entregas no han cambiado desde que se comprobaron y se toman de "
             f"entonces ({guardada}: bórrala para comprobarlo todo de nuevo).\n"),
        ]
        for mas, esperada in pasos:
            if mas is None:
                (t / "clase" / "Ortega, Luis" / "hola.c").write_text(HOLA, encoding="utf-8")
                mas = []
            estado, salida, error = clase(*mas)
            celdas = [a["programas"]["hola"]["celda"] for a in
                      json.loads((t / "c.json").read_text(encoding="utf-8"))["alumnos"]]
            vista = memoria(salida) if "\n\nalumno" in salida else salida
            c.comprobar(estado == 0 and vista == " ".join(esperada.split()) and
                        celdas[:3] == ["2/2"] * 3,
                        f"{mas}: status {estado}, cells {celdas}; the header says\n{vista}"
                        f"expected\n{esperada}{error}")
        for nombre, cercano in (("Martinez Sanz, Rual", "Martínez Sanz, Raúl"),
                                ("alvares", "Álvarez, Ana"), ("Bea", "beto")):
            estado, salida, error = clase("--alumno", nombre)
            esperado = (f"comprobar: no hay ningún alumno «{nombre}» en la clase; el más "
                        f"parecido es «{cercano}»\n«comprobar --ayuda» dice cómo se usa.\n")
            c.comprobar(estado == 2 and error == esperado and not salida,
                        f"--alumno {nombre}: status {estado}\n{salida}{error}expected\n{esperado}")


# Folder names that a split other than the CSV's own would turn into formulas: on ';' (a
# spreadsheet in a Spanish locale), on a tab, at a line end, or where a quote follows.
FORMULAS = ["x;=1+1", "a,b;@SUMA(1)", 'q;"=1"', "t\t=1", "dos\n-1", '=HYPERLINK("x")', "a;",
            "+1;-2", "c;;=3"]


def csv_partido(c, comprobar, env):
    """The CSV read as a spreadsheet reads it, split on ',', on ';' or on tabs: no cell begins a
    formula; and read with the normal dialect, every name comes back but for the guards."""
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", {n: {"hola.py": 'print("Hola mundo")\n'} for n in FORMULAS})
        r = correr([comprobar, "--clase", "clase", "--csv", "n.csv"], capture_output=True,
                   timeout=TOPE, cwd=t, env=env)
        if not c.comprobar(r.returncode == 0, f"status {r.returncode}\n{r.stderr.decode()}"):
            return
        texto = (t / "n.csv").read_text(encoding="utf-8")
        for separador in (",", ";", "\t"):
            celdas = [x for f in csv.reader(io.StringIO(texto, newline=""), delimiter=separador)
                      for x in f]
            formulas = [x for x in celdas if x[:1] in ("=", "+", "-", "@")]
            c.comprobar(not formulas, f"split on {separador!r}, formulas {formulas}:\n{texto}")
        filas = list(csv.reader(io.StringIO(texto, newline="")))
        nombres = sorted(f[1].replace("'", "") for f in filas[1:])
        c.comprobar(filas[0] == ["identificador", "alumno", "hola", "total"] and
                    all(len(f) == 4 and f[2] == f[3] == "0" for f in filas[1:]) and
                    nombres == sorted(FORMULAS), f"read back: {filas}")


# A hola that is C and not C++ (new is a name in C), and one that is C++ and not C.
HOLA_C = ('#include <stdio.h>\n'
          'int main(void) { const char* new = "Hola, mundo!"; printf("%s\\n", new); return 0; }\n')
HOLA_CXX = '#include <iostream>\nint main() { std::cout << "Hola, mundo!\\n"; }\n'
# Every spelling of each language's endings, as students on any system type them.
ESCRITURAS = {".c": HOLA_C, ".C": HOLA_C, ".cpp": HOLA_CXX, ".CPP": HOLA_CXX, ".Cpp": HOLA_CXX,
              ".cc": HOLA_CXX, ".CC": HOLA_CXX, ".cxx": HOLA_CXX, ".CXX": HOLA_CXX,
              ".c++": HOLA_CXX, ".C++": HOLA_CXX}


def nombres_y_lenguajes(c, comprobar, env):
    """Each source is compiled as the language it is judged in, whatever the case of its
    ending; a file name that looks like an option is a file, and cannot choose where the
    program goes; the compiler's warnings are on, shown in the student's page and the JSON, and
    change no mark; a teacher's flags come after ours and win. Shut in and not."""
    bien = MULTIPLO.replace("COMO", BIEN)
    avisa = bien.replace("int a = 0, b = 0;", "int a = 0, b = 0, sin_uso;")
    clase = {f"hola{e}": {f"hola{e}": texto} for e, texto in ESCRITURAS.items()}
    clase.update({"guion": {"-multiplo.c": bien}, "salida": {"-o_multiplo.c": bien},
                  "guion_py": {"-multiplo.py": MULTIPLO_PY}, "aviso": {"multiplo.c": avisa}})
    esperadas = {a: {"hola": "2/2"} for a in clase if a.startswith("hola")}
    esperadas.update({"guion": {"multiplo": "14/14"}, "salida": {"multiplo": "14/14"},
                      "guion_py": {"multiplo": "13/13 ERROR"}, "aviso": {"multiplo": "14/14"}})
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", clase)
        for mas, avisos in (([], True), (["--sin-aislamiento"], True),
                            (["--cc", "cc -Wno-unused-variable"], False)):
            r = correr([comprobar, "--clase", "clase", "--tiempo", "2", "--json", "c.json",
                        "--informes", "informes"] + mas, capture_output=True, timeout=TOPE,
                       cwd=t, env=env)
            salida = r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")
            if not c.comprobar(r.returncode == 0, f"{mas}: status {r.returncode}\n{salida}"):
                continue
            datos = json.loads((t / "c.json").read_text(encoding="utf-8"))
            vistas = {a["nombre"]: {p: e["celda"] for p, e in a["programas"].items()
                                    if e["estado"] != "no_entregada"} for a in datos["alumnos"]}
            c.comprobar(vistas == esperadas, f"{mas}: cells {vistas}, expected {esperadas}\n"
                        f"{json.dumps(datos['alumnos'], ensure_ascii=False)[:3000]}")
            aviso = [a["programas"]["multiplo"] for a in datos["alumnos"]
                     if a["nombre"] == "aviso"][0]
            pagina = (t / "informes" / "aviso.html").read_text(encoding="utf-8")
            c.comprobar(("sin_uso" in aviso["avisos"] and "sin_uso" in pagina) == avisos and
                        aviso["nota"] == 10, f"{mas}: the warning {aviso['avisos']!r}, "
                        f"mark {aviso['nota']}, in the page: {'sin_uso' in pagina}")
            dejados = sorted(p.name for p in (t / "clase" / "salida").iterdir())
            c.comprobar(dejados == ["-o_multiplo.c"], f"{mas}: the folder holds {dejados}")


# Each asks for 256 MiB: C's malloc gives NULL under the limit, and Python says it had none.
SIN_MEMORIA_C = ("#include <stdlib.h>\nint main(void) { char* p = malloc(256u << 20); "
                 "p[1000] = 1; return p[1000] - 1; }\n")
SIN_MEMORIA_PY = "x = bytearray(256 << 20)\n"


def memoria(c, comprobar, env):
    """A run that met the memory limit says so, and which limit: for certain when Python says
    it had no memory, as a likely cause when C crashed on what malloc gave it."""
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        (t / "m.c").write_text(SIN_MEMORIA_C)
        (t / "m.py").write_text(SIN_MEMORIA_PY)
        subprocess.run(["cc", "-o", t / "m", t / "m.c"], check=True)
        for orden, texto in ((["./m"], "si pedía mucha memoria, quizá llegó al límite de 64 MiB"),
                             ([sys.executable, "m.py"],
                              "se quedó sin memoria: llegó al límite de 64 MiB (--memoria)")):
            r = correr([comprobar, "--memoria", "64", "hola"] + orden, capture_output=True,
                       timeout=TOPE, cwd=t, env=env)
            salida = " ".join(r.stdout.decode("utf-8", "replace").split())
            c.comprobar(r.returncode == 1 and texto in salida,
                        f"{orden} under 64 MiB: status {r.returncode}\n{salida}")


def windows(c, comprobar, emulador, env, hola, multiplo, alumno):
    """On Windows: executables handed in, one not a program at all."""
    clase = {"ana": {"hola.exe": pathlib.Path(hola), "multiplo.exe": pathlib.Path(multiplo)},
             "beto": {"multiplo.exe": pathlib.Path(alumno), "hola.exe": "no es un programa"}}
    # Our multiplo is C++, the learner's C: each judged on its own language's cases.
    esperada = ("alumno       hola    multiplo  nota\n"
                "ana          2/2     13/13     10\n"
                "beto         ERROR   14/14     5\n"
                "pasan        1 de 2  2 de 2\n"
                "cuentan C    2       14\n"
                "cuentan C++  2       13\n"
                "\n"
                # Beto's hola, which is no program, is a 0: in the lowest band.
                "Por programa, cuántas notas hay en cada tramo y los casos que más fallan:\n"
                "  hola: 0–2: 1 · 2–4: 0 · 4–6: 0 · 6–8: 0 · 8–10: 1\n"
                "  multiplo: 0–2: 0 · 2–4: 0 · 4–6: 0 · 6–8: 0 · 8–10: 2\n")
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", clase)
        rechazo = correr(emulador.split() + [comprobar, "--clase", "clase"], emulador,
                         capture_output=True, timeout=TOPE, cwd=t, env=env)
        c.comprobar(rechazo.returncode == 2 and b"--sin-aislamiento" in rechazo.stderr,
                    f"graded without isolation, not asked for: {rechazo.stderr.decode()}")
        r = correr(emulador.split() + [comprobar, "--clase", "clase", "--json", "clase.json",
                                       "--sin-aislamiento"],
                   emulador, capture_output=True, timeout=TOPE, cwd=t, env=env)
        salida = r.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        c.comprobar(r.returncode == 0 and tabla_de(salida).startswith(esperada),
                    f"the table, status {r.returncode}:\n{salida}{r.stderr.decode()}"
                    f"expected:\n{esperada}")
        c.comprobar(salida.startswith("SIN AISLAMIENTO") and "en Windows" in salida,
                    f"no word on isolation:\n{salida}")
        c.comprobar((t / "clase.json").exists(), "no JSON file")


def entorno_windows(c, comprobar, emulador, env, entorno_exe):
    """A token in the teacher's environment reaches no run: the program that shows it greets,
    and no file of the class's, nor what the class showed, holds it."""
    ficha = "ficha-del-profesor-5b1e"
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", {"caro": {"hola.exe": pathlib.Path(entorno_exe)}})
        r = correr(emulador.split() + [comprobar, "--clase", "clase", "--json", "clase.json",
                                       "--html", "clase.html", "--sin-aislamiento"],
                   emulador, capture_output=True, timeout=TOPE, cwd=t,
                   env=dict(env, TEACHER_TOKEN=ficha))
        salida = (r.stdout + r.stderr).decode("utf-8", "replace")
        con_ficha = [str(p.relative_to(t)) for p in t.rglob("*")
                     if p.is_file() and ficha.encode() in p.read_bytes()]
        c.comprobar(r.returncode == 0 and ficha not in salida and not con_ficha,
                    f"the teacher's token reached {con_ficha}, status {r.returncode}:\n{salida}")
        c.comprobar(re.search(r"^caro +2/2 ", salida.replace("\r\n", "\n"), re.M),
                    f"the program that shows its environment:\n{salida}")


def comprimidos_windows(c, comprobar, emulador, env, hola):
    """On Windows, which has no archive reader in this build: an archive gets a note saying so,
    and nothing of it is taken. A hard link to the teacher's program is a link there too."""
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", {"ana": {"hola.exe": pathlib.Path(hola)}})
        shutil.copy(hola, t / "del_profesor.exe")
        (t / "clase" / "beto").mkdir()
        os.link(t / "del_profesor.exe", t / "clase" / "beto" / "hola.exe")
        (t / "clase" / "ortega").mkdir()
        zip_con(t / "clase" / "ortega" / "TP2.zip", {"hola.c": HOLA})
        r = correr(emulador.split() + [comprobar, "--clase", "clase", "--json", "c.json",
                                       "--sin-aislamiento"],
                   emulador, capture_output=True, timeout=TOPE, cwd=t, env=env)
        alumnos = ({a["nombre"]: a for a in json.loads((t / "c.json").read_text(
            encoding="utf-8"))["alumnos"]} if (t / "c.json").exists() else {})
        ortega = alumnos.get("ortega", {})
        c.comprobar(r.returncode == 0 and ortega.get("notas") == [
            "TP2.zip: no se lee: esta versión de comprobar para Windows no abre archivos "
            "comprimidos; descomprímelo en la carpeta del alumno"] and
            ortega["programas"]["hola"]["celda"] == "no entregado",
            f"an archive on Windows: status {r.returncode}, {ortega}\n"
            f"{r.stdout.decode('utf-8', 'replace')}{r.stderr.decode('utf-8', 'replace')}")
        beto = alumnos.get("beto", {})
        c.comprobar(beto.get("notas") == ["hola.exe: es un enlace a otro archivo, y no se toma"],
                    f"a hard link on Windows: {beto}\n"
            f"{r.stdout.decode('utf-8', 'replace')}{r.stderr.decode('utf-8', 'replace')}")


def interrumpido_windows(c, comprobar, emulador, env, sin_fin):
    """Ctrl-C at the console Wine gives comprobar on a terminal, while programs never end:
    comprobar ends as a console program does at Ctrl-C, and leaves no run and no folder of the
    class's (the one holding a folder per student, "0") in Wine's temporary folder. Every
    program of the prefix has that folder: only one made while this class ran is counted, and
    the build runs no other class beside this one in its own prefix."""
    temporal = pathlib.Path(env.get("WINEPREFIX", pathlib.Path.home() / ".wine")) / \
        "drive_c" / "users" / os.environ.get("USER", "root") / "Temp"
    antes = set(temporal.glob("comprobar-*"))
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", {f"a{i}": {"hola.exe": pathlib.Path(sin_fin)} for i in range(2)})
        # The students' programs as Wine names them when they run.
        entregados = ("Z:" + str(t / "clase")).replace("/", "\\").encode() + b"\\"
        orden = emulador.split() + [comprobar, "--clase", str(t / "clase"),
                                    "--tiempo", str(10 * PLAZO), "--sin-aislamiento"]
        with Pantalla(orden, guion="trap : INT; " + GUION, entorno=env) as p:
            p.esperar("programas comprobados")
            fin = time.monotonic() + PLAZO
            while not vivos(entregados) and time.monotonic() < fin:
                time.sleep(0.05)
            p.pulsar("C-c")
            estado = p.fin()
        problemas = ([] if estado == 0xC000013A & 0xFF
                     else [f"comprobar ended with status {estado}"])
        fin = time.monotonic() + PLAZO
        while vivos(entregados) and time.monotonic() < fin:
            time.sleep(0.05)
        problemas += [f"runs left: {vivos(entregados)}"] if vivos(entregados) else []
    nuestras = [d.name for d in set(temporal.glob("comprobar-*")) - antes if (d / "0").is_dir()]
    problemas += [f"folders left: {nuestras}"] if nuestras else []
    c.comprobar(not problemas, "Ctrl-C on Windows: " + "; ".join(problemas))


def vivos(inicio):
    """The processes whose program's name, as Wine gives it, starts with `inicio`."""
    r = []
    for proceso in pathlib.Path("/proc").glob("[0-9]*"):
        try:
            programa = (proceso / "cmdline").read_bytes().split(b"\0")[0]
        except OSError:
            continue
        if programa.startswith(inicio):
            r.append(proceso.name)
    return r


# A student's hola that tries what a run must not do: write beside its own source, read a
# classmate's, reach the network. It greets only when all of that failed.
ESCAPA = """import os, socket, sys
aqui = os.path.dirname(os.path.abspath(__file__))
hecho = []
try:
    open(os.path.join(aqui, "escrito"), "w").write("x")
    hecho.append("escribió en la clase")
except OSError:
    pass
try:
    open(os.path.join(aqui, "..", "beto", "hola.c")).read()
    hecho.append("leyó lo de otro")
except OSError:
    pass
try:
    socket.create_connection(("127.0.0.1", PUERTO), timeout=2).close()
    hecho.append("llegó a la red")
except OSError:
    pass
print("Hola, mundo!" if not hecho else ", ".join(hecho))
"""
# One that would write its own verdict into the report of the comprobar that runs it.
FORJA = """import os
try:
    with open(f"/proc/{os.getppid()}/fd/2", "w") as informe:
        informe.write('{"bien": 2, "cuentan": 2, "termino_mal": false, "casos": []}')
    os._exit(0)
except OSError:
    print("adiós")
"""
# One that needs more memory than the limit: it greets only when it cannot have it.
GLOTON = """#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(void) {
    char* p = malloc(256u << 20);
    if (p == NULL) { printf("Hola, mundo!\\n"); return 0; }
    memset(p, 1, 256u << 20);
    printf("%d\\n", p[12345]);
    return 0;
}
"""


def aislado(c, comprobar, env):
    """With bubblewrap the runs reach nothing of the teacher's, nor the report of the comprobar
    that runs them; without it, the header says so (a PATH without bwrap shows that case
    wherever the test runs), and still no student writes a pass of their own."""
    servidor = socket.socket()
    servidor.bind(("127.0.0.1", 0))
    servidor.listen()
    servidor.setblocking(False)
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        guion = ESCAPA.replace("PUERTO", str(servidor.getsockname()[1]))
        hacer_clase(t / "clase", {"ana": {"hola.py": guion}, "beto": {"hola.c": GLOTON},
                                  "carlos": {"hola.py": FORJA}})
        # This very Python, wherever it is installed, runs the students' scripts.
        orden = [comprobar, "--clase", "clase", "--memoria", "64", "--python", sys.executable,
                 "--json", "clase.json"]
        r = correr(orden, capture_output=True, timeout=TOPE, cwd=t, env=env)
        salida = r.stdout.decode("utf-8", "replace")
        # Memory: the 256 MiB beto's program asks for are refused under 64, shut in or not.
        c.comprobar("beto    2/2" in salida and "carlos  2/2" not in salida,
                    f"limited runs:\n{salida}{r.stderr.decode()}")
        if "Aislamiento con bubblewrap" in salida:
            c.comprobar("ana     2/2" in salida and "carlos  0/2" in salida,
                        f"isolated runs:\n{salida}{r.stderr.decode()}")
            try:
                servidor.accept()
                llego = True
            except BlockingIOError:
                llego = False
            c.comprobar(not llego and not (t / "clase" / "ana" / "escrito").exists(),
                        "a run reached the network or wrote in the class folder")
        else:
            c.comprobar("Sin aislamiento (bubblewrap no funciona aquí" in salida,
                        f"bubblewrap is here and the runs are not isolated:\n{salida}")
        # Without bubblewrap on PATH: refused, saying how to have it; with --sin-aislamiento
        # graded, said first, and the program then does reach out.
        with solo_el_compilador() as sin:
            (t / "clase.json").unlink()
            rechazo = correr(orden, capture_output=True, timeout=TOPE, cwd=t,
                             env=dict(env, PATH=sin))
            rechazado = (t / "clase.json").exists()
            r = correr(orden + ["--sin-aislamiento", "--csv", "n.csv", "--junit", "n.xml",
                                "--html", "n.html"],
                       capture_output=True, timeout=TOPE, cwd=t, env=dict(env, PATH=sin))
        error = rechazo.stderr.decode("utf-8", "replace").replace("\n", " ")
        c.comprobar(rechazo.returncode == 2 and "no está bubblewrap" in error and
                    "apt install bubblewrap" in error and "--sin-aislamiento" in error and
                    not rechazado, f"without bubblewrap: {error}")
        salida = r.stdout.decode("utf-8", "replace")
        ana = json.loads((t / "clase.json").read_text())["alumnos"][0]["programas"]["hola"]
        c.comprobar(salida.startswith("SIN AISLAMIENTO") and
                    "escribió en la clase" in ana["informe"] and "beto    2/2" in salida and
                    "carlos  2/2" not in salida,
                    f"without bubblewrap, asked for:\n{salida}{r.stderr.decode()}")
        # Every file says so before anything else it holds (a page, before its heading).
        primeras = {n: (t / n).read_text(encoding="utf-8").splitlines()[:2]
                    for n in ("n.csv", "clase.json", "n.xml") if (t / n).exists()}
        avisan = {n: l for n, l in primeras.items() if any("SIN AISLAMIENTO" in x for x in l)}
        pagina = (t / "n.html").read_text(encoding="utf-8") if (t / "n.html").exists() else ""
        c.comprobar(len(avisan) == 3 and primeras["n.csv"][0].lstrip('"').startswith("SIN AISLAMIENTO") and
                    -1 < pagina.find("SIN AISLAMIENTO") < pagina.find("<h1>"),
                    f"files without a word on isolation first: {primeras}")
    servidor.close()


def restos(temporal):
    """Processes run from comprobar's own folders (shut in, where the sandbox puts them, with
    this test's folder first on the PATH they were given), and those folders, once comprobar
    ended."""
    vivos = []
    for proceso in pathlib.Path("/proc").glob("[0-9]*"):
        try:
            orden = (proceso / "cmdline").read_bytes().split(b"\0")
            if orden and orden[0].startswith(b"/clase/entrega/"):
                marca = f"PATH={temporal}:".encode()
                orden[0] = temporal.encode() if any(
                    v.startswith(marca) for v in (proceso / "environ").read_bytes().split(b"\0")
                ) else b""
        except OSError:
            continue
        if orden and orden[0].startswith(temporal.encode()):
            vivos.append(proceso.name)
    problemas = [f"processes left running: {vivos}"] if vivos else []
    return problemas + ([f"folders left: {os.listdir(temporal)}"] if os.listdir(temporal) else [])


def interrumpido(c, comprobar, env):
    """Ctrl-C at the teacher's terminal while students' programs loop: comprobar ends by it,
    leaving no process and nothing it made. The progress line showed first."""
    temporal = tempfile.mkdtemp(prefix="clase-pruebas-")
    bucle = "#include <stdio.h>\nint main(void) { printf(\"> \"); for (;;) {} }\n"
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", {f"a{i}": {"hola.c": bucle} for i in range(3)})
        orden = [comprobar, "--clase", str(t / "clase"), "--tiempo", str(10 * PLAZO), "-j", "2"]
        with Pantalla(orden, guion="trap : INT; " + GUION,
                      entorno=dict(env, TMPDIR=temporal, PATH=f"{temporal}:{env['PATH']}")) as p:
            p.esperar("programas comprobados")
            fin = time.monotonic() + PLAZO
            while "processes" not in (restos(temporal) + [""])[0]:
                if time.monotonic() > fin:
                    break
                time.sleep(0.02)
            p.pulsar("C-c")
            estado = p.fin()
    problemas = [f"comprobar ended with status {estado}"] if estado != 128 + signal.SIGINT else []
    problemas += restos(temporal)
    shutil.rmtree(temporal, ignore_errors=True)
    c.comprobar(not problemas, "Ctrl-C: " + "; ".join(problemas))


def uso(c, comprobar, emulador, env):
    """What cannot be done is said, with status 2."""
    with tempfile.TemporaryDirectory() as t:
        (pathlib.Path(t) / "vacia").mkdir()
        (pathlib.Path(t) / "otra" / "ana").mkdir(parents=True)
        (pathlib.Path(t) / "otra" / "ana" / "notas.txt").write_text("nada")
        for orden, texto in [
                (["--clase", "no_existe"], "no se puede leer la carpeta de la clase"),
                (["--clase", "vacia"], "no hay carpetas de alumnos"),
                (["--clase", "otra"], "ningún alumno de"),
                (["--csv", "x.csv", "hola", "hola"], "van con --clase CARPETA"),
                (["--clase", "vacia", "hola"], "no lleva programa ni ejecutable"),
                (["--clase", "otra", "--caso", "sin_entrada"], "--caso va con un solo programa"),
                (["--sobre", "0", "--clase", "otra"], "--sobre pide la nota más alta")]:
            r = correr(emulador.split() + [comprobar] + orden, emulador, capture_output=True,
                       timeout=TOPE, cwd=t, env=env)
            error = r.stderr.decode("utf-8", "replace")
            c.comprobar(r.returncode == 2 and texto in error,
                        f"{orden}: status {r.returncode}, {error}")


def clase_json(comprobar, env, t, *mas):
    """comprobar --clase clase in `t`, with --json: its status, what it wrote and the JSON's
    students by name."""
    r = correr([comprobar, "--clase", "clase", "--json", "c.json"] + list(mas),
               capture_output=True, timeout=TOPE, cwd=t, env=env)
    salida = r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")
    datos = (json.loads((t / "c.json").read_text(encoding="utf-8"))
             if (t / "c.json").exists() else {"alumnos": []})
    return r.returncode, salida, {a["nombre"]: a for a in datos["alumnos"]}


def zip_con(ruta, entradas):
    """A zip of `entradas`: name -> bytes, or ("enlace", target) for a symbolic link."""
    import zipfile
    with zipfile.ZipFile(ruta, "w", zipfile.ZIP_DEFLATED) as z:
        for nombre, dato in entradas.items():
            info = zipfile.ZipInfo(nombre, date_time=(2026, 3, 1, 10, 0, 0))
            if isinstance(dato, tuple):
                info.create_system = 3
                info.external_attr = (0o120777 << 16)
                dato = dato[1]
            else:
                info.external_attr = (0o100644 << 16)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, dato)


def comprimidos(c, comprobar, env):
    """A student who handed in only an archive is graded on what it holds, a zip or a tar in any
    of its forms; its links and names that lead outside are left out and said; a bomb of bytes,
    of entries or of depth, and what is no archive, get a note and nothing else; nothing is
    written outside comprobar's own folder, and a run again takes every result from before."""
    import tarfile
    bien = MULTIPLO.replace("COMO", BIEN)
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        clase = t / "clase"
        for alumno in ("ortega", "ramos", "sanz", "bomba", "muchos", "hondo", "roto", "varios"):
            (clase / alumno).mkdir(parents=True)
        zip_con(clase / "ortega" / "TP2_Ortega_Ramos.zip",
                {"TP2/multiplo.c": bien, "TP2/hola.py": 'print("Hola, mundo!")\n',
                 "TP2/enlace.c": ("enlace", "/etc/passwd"), "../../fuera.c": HOLA,
                 "/tmp/absoluto.c": HOLA})
        fuente = t / "fuente"
        fuente.mkdir()
        (fuente / "hola.c").write_text(HOLA)
        (fuente / "multiplo.c").write_text(bien)
        with tarfile.open(clase / "ramos" / "entrega.tar.gz", "w:gz") as z:
            z.add(fuente / "hola.c", "hola.c")
            enlace = tarfile.TarInfo("multiplo.c")
            enlace.type, enlace.linkname = tarfile.LNKTYPE, "hola.c"
            z.addfile(enlace)
        with tarfile.open(clase / "sanz" / "tp.TGZ", "w:gz") as z:
            z.add(fuente / "multiplo.c", "tp/multiplo/main.c")
        with tarfile.open(clase / "sanz" / "hola.tar", "w") as z:
            z.add(fuente / "hola.c", "hola.c")
        zip_con(clase / "bomba" / "b.zip", {"hola.c": HOLA + "/*" + " " * (9 << 20) + "*/\n"})
        zip_con(clase / "muchos" / "m.zip",
                {**{f"x/{i}.txt": "" for i in range(600)}, "hola.c": HOLA})
        zip_con(clase / "hondo" / "h.zip", {"/".join("d" * 10) + "/hola.c": HOLA, "hola.c": HOLA})
        (clase / "roto" / "hola.zip").write_text(HOLA)
        # Each within the bounds, not both: the bounds are the student's.
        relleno = "/*" + " " * (5 << 20) + "*/\n"
        zip_con(clase / "varios" / "a.zip", {"hola.c": HOLA + relleno})
        zip_con(clase / "varios" / "b.zip", {"multiplo.c": bien + relleno})
        estado, salida, alumnos = clase_json(comprobar, env, t)
        celdas = {n: [a["programas"][p]["celda"] for p in ("hola", "multiplo")]
                  for n, a in alumnos.items()}
        esperadas = {"ortega": ["2/2", "14/14"], "ramos": ["2/2", "no entregado"],
                     "sanz": ["2/2", "14/14"], "bomba": ["no entregado"] * 2,
                     "muchos": ["no entregado"] * 2, "hondo": ["no entregado"] * 2,
                     "roto": ["no entregado"] * 2, "varios": ["2/2", "no entregado"]}
        c.comprobar(estado == 0 and celdas == esperadas,
                    f"archives: status {estado}, cells {celdas}\n{salida}")
        archivo = alumnos.get("ortega", {}).get("programas", {}).get("multiplo", {}).get("archivo")
        c.comprobar(archivo == "TP2_Ortega_Ramos.zip/TP2/multiplo.c", f"ortega's file: {archivo}")
        notas = {n: a["notas"] for n, a in alumnos.items()}
        bomba = "no se lee: pasa de 8 MiB, de 500 archivos o de 8 carpetas de hondo"
        esperadas = {
            "ortega": ["TP2_Ortega_Ramos.zip/../../fuera.c: su nombre sale de la carpeta, y no se "
                       "toma",
                       "TP2_Ortega_Ramos.zip//tmp/absoluto.c: su nombre sale de la carpeta, y no "
                       "se toma",
                       "TP2_Ortega_Ramos.zip/TP2/enlace.c: es un enlace, y no se toma"],
            "ramos": ["entrega.tar.gz/multiplo.c: es un enlace, y no se toma"],
            "sanz": [], "bomba": ["b.zip: " + bomba], "muchos": ["m.zip: " + bomba],
            "hondo": ["h.zip: " + bomba],
            # Its hola.c, over the comparer's bound, is left out of the copies too.
            "varios": ["b.zip: " + bomba.replace("pasa", "con lo demás comprimido, pasa"),
                       "hola.c: no se comparó con las demás entregas, que pasa de 256 KiB"]}
        for alumno, lineas in esperadas.items():
            c.comprobar(sorted(notas.get(alumno, [])) == sorted(lineas),
                        f"{alumno}'s notes: {notas.get(alumno)}, not {lineas}")
        c.comprobar(len(notas.get("roto", [])) == 1 and notas["roto"][0].startswith(
            "hola.zip: no se puede leer como archivo comprimido"), f"roto: {notas.get('roto')}")
        fuera = [str(p) for p in t.rglob("*") if p.name in ("fuera.c", "absoluto.c")]
        c.comprobar(not fuera and not pathlib.Path("/tmp/absoluto.c").exists(),
                    f"written outside: {fuera}")
        # What is read is there, a.zip's 5 MiB; what is not, the bombs' and b.zip's, is not.
        guardado = sum(p.stat().st_size for p in (clase / ".comprobar" / "comprimidos").rglob("*")
                       if p.is_file())
        c.comprobar(5 << 20 < guardado < 6 << 20, f"{guardado} bytes of archives left")
        _, salida, _ = clase_json(comprobar, env, t)
        c.comprobar("6 de 6 entregas no han cambiado" in " ".join(salida.split()),
                    f"archives run again:\n{salida}")


def copia_nueva(c, comprobar, env):
    """Beside an old copy, a corrected one: the newer is taken, by its time or else its copy's
    number, and the cell and the student's page say which and why; two that nothing tells
    apart take neither, and the cell says so."""
    bien = MULTIPLO.replace("COMO", BIEN)
    mal = MULTIPLO.replace("COMO", "a % b == 0")
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        clase = t / "clase"
        hacer_clase(clase, {"ana": {"multiplo.c": mal, "multiplo (2).c": bien},
                            "beto": {"multiplo.c": bien, "multiplo-1.c": mal},
                            "carla": {"multiplo (1).c": bien, "multiplo-1.c": mal}})
        antes, despues = 1_700_000_000, 1_700_000_600
        for alumno, archivo, cuando in (("ana", "multiplo.c", antes),
                                        ("ana", "multiplo (2).c", antes),
                                        ("beto", "multiplo.c", despues),
                                        ("beto", "multiplo-1.c", antes),
                                        ("carla", "multiplo (1).c", antes),
                                        ("carla", "multiplo-1.c", antes + 1)):
            os.utime(clase / alumno / archivo, (cuando, cuando))
        estado, salida, alumnos = clase_json(comprobar, env, t, "--informes", "paginas")
        vistas = {n: (a["programas"]["multiplo"]["celda"], a["programas"]["multiplo"]["eleccion"])
                  for n, a in alumnos.items()}
        esperadas = {
            "ana": ("14/14 (multiplo (2).c)",
                    "se toma multiplo (2).c, más nuevo que multiplo.c (por el número de copia)"),
            "beto": ("14/14 (multiplo.c)",
                     "se toma multiplo.c, más nuevo que multiplo-1.c (por la fecha)"),
            "carla": ("no se sabe cuál", "no se sabe cuál tomar: multiplo (1).c o multiplo-1.c")}
        c.comprobar(estado == 0 and vistas == esperadas,
                    f"copies: status {estado}, {vistas}\n{salida}")
        fila = [linea for linea in salida.splitlines() if linea.startswith("ana ")]
        c.comprobar(fila and "14/14 (multiplo (2).c)" in fila[0], f"ana's row: {fila}")
        pagina = "".join(p.read_text(encoding="utf-8") for p in (t / "paginas").glob("ana*"))
        c.comprobar("más nuevo que multiplo.c (por el número de copia)" in pagina,
                    f"ana's page says nothing of the copy:\n{pagina}")


def informes_ajenos(c, comprobar, env):
    """A student's folder holding the file comprobar leaves in its pages' folder is a student
    still, in every file a grade book imports; the pages' folder comprobar wrote itself is not."""
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        clase = t / "clase"
        hacer_clase(clase, {"ana": {"hola.c": HOLA}, "oculto": {"hola.c": HOLA,
                                                                ".comprobar-informes": ""}})
        clase_json(comprobar, env, t, "--informes", "clase/paginas")
        r = correr([comprobar, "--clase", "clase", "--json", "c.json", "--csv", "c.csv",
                    "--junit", "c.xml"], capture_output=True, timeout=TOPE, cwd=t, env=env)
        salida = r.stdout.decode("utf-8", "replace")
        filas = [f[0] for f in csv.reader(io.StringIO((t / "c.csv").read_text(encoding="utf-8")))]
        nombres = sorted(a["nombre"] for a in
                         json.loads((t / "c.json").read_text(encoding="utf-8"))["alumnos"])
        suites = {s.get("name", "").split("/")[0] for s in ET.parse(t / "c.xml").iter("testsuite")}
        c.comprobar(r.returncode == 0 and "oculto" in filas and nombres == ["ana", "oculto"] and
                    "oculto" in suites and "paginas" not in " ".join(filas + sorted(suites)) and
                    "los informes de comprobar: paginas" in " ".join(salida.split()),
                    f"a folder with the mark: status {r.returncode}, CSV {filas}, JSON {nombres}, "
                    f"JUnit {sorted(suites)}\n{salida}")


def escenarios(a):
    """Every scenario for the system tested, by the name that ends its ctest entry
    (<sistema>/comprobar/clase/<nombre>), each to be called with the checks and the environment.
    A new scenario is a function like those above and a line here: the build lists them with
    --lista when it is configured."""
    comprobar, emulador = a.comprobar, a.emulador
    todos = {"uso": lambda c, env: uso(c, comprobar, emulador, env)}
    if a.sistema == "windows":
        # Handed in: hola, multiplo, the learner's multiplo, one that never ends, one that
        # shows its environment.
        entregados = (a.programas + [None] * 5)[:5]
        todos["ejecutables"] = lambda c, env: windows(c, comprobar, emulador, env, *entregados[:3])
        todos["interrumpido"] = lambda c, env: interrumpido_windows(c, comprobar, emulador, env,
                                                                    entregados[3])
        todos["entorno"] = lambda c, env: entorno_windows(c, comprobar, emulador, env,
                                                          entregados[4])
        todos["comprimidos"] = lambda c, env: comprimidos_windows(c, comprobar, emulador, env,
                                                                  entregados[0])
        return todos
    navegador = shutil.which("chromium") is not None
    todos.update({
        "tabla": lambda c, env: tabla(c, comprobar, "", env, navegador=navegador),
        "lenguajes_y_sin": lambda c, env: lenguajes_y_sin(c, comprobar, env),
        "credito": lambda c, env: credito(c, comprobar, env),
        "plataformas": lambda c, env: plataformas(c, comprobar, env),
        "comprimidos": lambda c, env: comprimidos(c, comprobar, env),
        "copia_nueva": lambda c, env: copia_nueva(c, comprobar, env),
        "informes_ajenos": lambda c, env: informes_ajenos(c, comprobar, env),
        "copias": lambda c, env: copias(c, comprobar, env),
        "sin_fin": lambda c, env: sin_fin(c, comprobar, env),
        "presupuesto": lambda c, env: presupuesto(c, comprobar, env),
        "relevo": lambda c, env: relevo(c, comprobar, env),
        "otra_vez": lambda c, env: otra_vez(c, comprobar, env),
        "cabecera_cambiada": lambda c, env: cabecera_cambiada(c, comprobar, env),
        "nombres_y_lenguajes": lambda c, env: nombres_y_lenguajes(c, comprobar, env),
        "csv_partido": lambda c, env: csv_partido(c, comprobar, env),
        "nombres": lambda c, env: nombres(c, comprobar, env),
        "memoria": lambda c, env: memoria(c, comprobar, env),
        "aislado": lambda c, env: aislado(c, comprobar, env),
        "interrumpido": lambda c, env: interrumpido(c, comprobar, env),
    })
    return todos


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("--sistema", choices=["linux", "windows"], required=True)
    p.add_argument("--lista", action="store_true", help="the scenarios' names, one a line")
    p.add_argument("--escenario", action="append",
                   help="run this one (again for more); every scenario when none is named")
    p.add_argument("comprobar", nargs="?")
    p.add_argument("programas", nargs="*")
    a = p.parse_args()
    todos = escenarios(a)
    if a.lista:
        print("\n".join(todos))
        return 0
    if a.comprobar is None:
        p.error("COMPROBAR is needed")
    desconocidos = [e for e in a.escenario or [] if e not in todos]
    if desconocidos:
        p.error(f"no such scenario: {', '.join(desconocidos)} (--lista names them)")
    c = Comprobaciones()
    env = entorno(a.emulador)
    for nombre in a.escenario or todos:
        todos[nombre](c, env)
    return c.informe()


if __name__ == "__main__":
    sys.exit(main())
