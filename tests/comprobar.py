#!/usr/bin/env python3
"""comprobar judged on a learner's programs, right and wrong: each is run as a learner runs it,
and the verdict of one case, the first difference shown for it and comprobar's exit status are
checked.

    comprobar.py [--emulador CMD] --sistema linux|windows COMPROBAR ALUMNO MEDIA MULTIPLO
"""

import argparse
import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

from ejecucion import (PLAZO, TOPE, Comprobaciones, como_en_linux, correr, desplegado,
                       en_el_informe, en_el_sistema, entorno)
from pantalla import FIN, GUION, Pantalla

AQUI = pathlib.Path(__file__).resolve().parent
PRIMERA = "Inserte un número\n> "


@dataclass
class Escenario:
    nombre: str
    orden: list          # comprobar's arguments; ALUMNO, MEDIA and MULTIPLO stand for the builds
    estado: int          # comprobar's exit status
    linea: str           # a line its output must hold
    # The first difference its details must show, as the text expected before it.
    antes: "str | None" = None
    solo: "str | None" = None
    # comprobar is started with one more descriptor open, which the program must not get.
    heredado: bool = False
    # Runs, each of which must give the same verdict.
    veces: int = 1
    # Variables set in comprobar's own environment, which no program of a case may be given.
    entorno: dict = field(default_factory=dict)


def escenarios(windows):
    senal = ("terminó por la excepción 0xC0000005" if windows
             else "terminó por la señal SIGSEGV (11)")
    senal += ": un acceso a memoria que no es del programa"
    uno = ["--caso", "multiplo_12_4", "multiplo"]
    # What this system's learner types to run a script, to build a source, and the name built.
    python, cc, exe = ("python", "gcc", ".exe") if windows else ("python3", "cc", "")
    # Past --memoria a Linux program is refused the memory and ends as it ends then; Wine keeps
    # no limit of a job's, so comprobar stops the run itself, as out of memory.
    sin_memoria = ("terminó por la excepción 0xC0000017: se quedó sin memoria" if windows
                   else "terminó con el estado 3; se esperaba 0; escribió en la salida de error")
    return [
        # A right one passes: its choices (0 after a failed read) are reported apart.
        Escenario("bien", ["multiplo", "ALUMNO", "bien"], 0,
                  "14 de 14 casos iguales; 7 dependen de una elección y no cuentan"),
        Escenario("sin_vaciar", uno + ["ALUMNO", "sin_vaciar"], 1,
                  "[MAL] multiplo_12_4: esperó la línea 1 de la entrada sin haber mostrado antes "
                  "su pregunta", solo="linux"),
        # printf then scanf with no fflush, as courses teach it: at a terminal each prompt
        # shows before the read (on Windows the order is not judged).
        Escenario("sin_fflush", ["multiplo", "ALUMNO", "sin_fflush"], 0,
                  "14 de 14 casos iguales; 7 dependen de una elección y no cuentan"),
        # The prompt after the read is caught in every run, whatever the machine's load.
        Escenario("tarde", uno + ["ALUMNO", "tarde"], 1,
                  "[MAL] multiplo_12_4: esperó la línea 1 de la entrada sin haber mostrado antes "
                  "su pregunta", solo="linux", veces=10),
        # Where a pipe cannot tell a program waiting from a busy one, the first lines say so.
        Escenario("sin_esperas", uno + ["ALUMNO", "bien"], 0,
                  "Aquí no se ve cuándo espera el programa su entrada: no se juzga si muestra "
                  "cada", solo="windows"),
        # Closing its input neither ends comprobar nor costs the program its verdict.
        Escenario("cierra", uno + ["ALUMNO", "cierra"], 0, "[bien] multiplo_12_4"),
        # What left the session is stopped as well (sin_restos).
        Escenario("escapa", uno + ["ALUMNO", "escapa"], 0, "[bien] multiplo_12_4",
                  solo="linux"),
        # A faithful Python version: its prompts go to standard error at a terminal, its
        # crash on what is not a number counts even where the output is a choice, and the
        # case of scanf's reading is set apart, counting in no way, its crash included.
        Escenario("python_fiel", ["multiplo", "python3", "ALUMNO_PY", "multiplo"], 1,
                  "MAL: 6 elecciones terminaron mal; 13 de 13 "
                  "casos iguales; 7 dependen de una elección y no cuentan; 1 prueba algo propio "
                  "de C y no cuenta", solo="linux"),
        # Its output before each prompt, the prompt on standard error: judged as seen.
        Escenario("python_maxmin", ["maxmin", "python3", "ALUMNO_PY", "maxmin"], 0,
                  "7 de 7 casos iguales; 2 dependen de una elección y no cuentan; 7 prueban algo "
                  "propio de C y no cuentan", solo="linux"),
        Escenario("python_revienta", ["--caso", "no_numerico", "multiplo", "python3",
                                      "ALUMNO_PY", "multiplo"], 1,
                  "[MAL] no_numerico: terminó con el estado 1; se esperaba 0; escribió en la "
                  "salida de error (lo que escriba aquí lo eliges tú, el valor con el que sigue "
                  "el programa tras una lectura fallida, pero no puede terminar así)",
                  solo="linux"),
        # Run in the tests' folder: a word of the program's that names a file there goes as it
        # is; the script an interpreter is given, relative to it, is found.
        Escenario("palabra_tal_cual", uno + ["ALUMNO", "bien", "ejecucion.py"], 0,
                  "[bien] multiplo_12_4"),
        Escenario("guion_relativo", ["--caso", "plantilla_A", "narrador", "python3",
                                     "comprobar/alumno.py", "narrador"], 0,
                  "[bien] plantilla_A: la historia tiene la forma pedida, con frases propias",
                  solo="linux"),
        Escenario("revienta", uno + ["ALUMNO", "revienta"], 1,
                  f"[MAL] multiplo_12_4: la salida es distinta; {senal}", PRIMERA),
        # The wall clock's limit, the processor's set past it: both at 1 s would race.
        Escenario("bucle", ["--tiempo", "1", "--cpu", "10"] + uno + ["ALUMNO", "bucle"], 1,
                  "[MAL] multiplo_12_4: la salida es distinta; no terminó en 1 s", PRIMERA),
        # The processor's limit counts from the first wait for input: a start as long as a
        # JVM's is not held against it. A program that spins is stopped by it all the same,
        # and told whether it had asked anything yet. (Wine keeps no processor limit.)
        Escenario("arranque_lento", uno + ["ALUMNO", "lento"], 0, "[bien] multiplo_12_4"),
        Escenario("gira_al_arrancar", ["--tiempo", "60"] + uno + ["ALUMNO", "gira"], 1,
                  "[MAL] multiplo_12_4: la salida es distinta; terminó por la señal SIGXCPU (24): "
                  "gastó el tiempo de procesador que tiene (--cpu): calcula sin parar, quizá en "
                  "un bucle que no termina; aún no había pedido nada, y para arrancar tenía 2 s "
                  "más que --cpu", "", solo="linux"),
        Escenario("gira_tras_preguntar", ["--tiempo", "60"] + uno + ["ALUMNO", "bucle"], 1,
                  "[MAL] multiplo_12_4: la salida es distinta; terminó por la señal SIGXCPU (24): "
                  "gastó el tiempo de procesador que tiene (--cpu): calcula sin parar, quizá en "
                  "un bucle que no termina entrada:", PRIMERA, solo="linux"),
        Escenario("error", uno + ["ALUMNO", "error"], 1,
                  "[MAL] multiplo_12_4: escribió en la salida de error"),
        Escenario("estado", uno + ["ALUMNO", "estado"], 1,
                  "[MAL] multiplo_12_4: terminó con el estado 1; se esperaba 0"),
        # How printf rounds a tie is the C library's: set apart for every learner, so told in
        # full only when every case counts.
        Escenario("redondeo_aparte", ["--caso", "empate_a_par", "media", "MEDIA"], 0,
                  "[de C] empate_a_par: la salida es distinta; prueba cómo redondea printf un "
                  "empate, que cambia de una biblioteca de C a otra; no cuenta"),
        Escenario("redondeo", ["--estricto", "--caso", "empate_a_par", "media", "MEDIA"], 1,
                  "[MAL] empate_a_par: la salida es distinta",
                  "Ingrese hasta 2 datos (ingrese 0 para terminar)\n> > "
                  "La media de todos los datos es: 0.1"),
        # Bare line feeds where Windows writes CR LF: on Linux, our own program checked by the
        # Windows rules; on Windows, a program that writes its output in binary mode.
        Escenario("lf", uno + ["ALUMNO", "lf"] if windows else ["--windows"] + uno + ["MULTIPLO"], 1,
                  "[MAL] multiplo_12_4: la salida solo difiere en los finales de línea: "
                  "«número\\n>» donde va «número\\r\\n>»", "Inserte un número"),
        # 10 MB before the first prompt: read while it is written, then told apart.
        Escenario("enorme", uno + ["ALUMNO", "enorme"], 1,
                  "[MAL] multiplo_12_4: la salida es distinta", ""),
        # 256 MiB taken under a limit of 64; with no --memoria it passes.
        Escenario("memoria", ["--memoria", "64"] + uno + ["ALUMNO", "memoria"], 1,
                  f"[MAL] multiplo_12_4: la salida es distinta; {sin_memoria}", ""),
        Escenario("memoria_sin_limite", uno + ["ALUMNO", "memoria"], 0, "[bien] multiplo_12_4"),
        Escenario("solo_tres", uno + ["ALUMNO", "solo_tres"], 0, "[bien] multiplo_12_4",
                  solo="linux", heredado=True),
        # Nothing of the environment of whoever checks reaches the program: a token, a locale,
        # what makes Python write through.
        Escenario("entorno_ajeno", uno + ["ALUMNO", "entorno"], 0, "[bien] multiplo_12_4",
                  entorno={"TEACHER_TOKEN": "ficha-3c9e7d"}),
        Escenario("idioma_ajeno", uno + ["ALUMNO", "ancho"], 0, "[bien] multiplo_12_4",
                  solo="linux", entorno={"LC_ALL": "POSIX", "LANG": "POSIX"}),
        Escenario("python_ajeno", uno[:2] + ["multiplo", "python3", "ALUMNO_PY",
                                              "multiplo_sin_bufer"], 0, "[bien] multiplo_12_4",
                  solo="linux", entorno={"PYTHONUNBUFFERED": "1"}),
        Escenario("narrador_propio", ["narrador", "python3", "ALUMNO_PY", "narrador"], 0,
                  "[bien] plantilla_A: la historia tiene la forma pedida, con frases propias",
                  solo="linux"),
        Escenario("narrador_estricto", ["--estricto", "--caso", "plantilla_A", "narrador",
                                        "python3", "ALUMNO_PY", "narrador"], 1,
                  "[MAL] plantilla_A: la salida es distinta", solo="linux"),
        Escenario("narrador_desordenado", ["--caso", "plantilla_A", "narrador", "python3",
                                           "ALUMNO_PY", "narrador_desordenado"], 1,
                  "[MAL] plantilla_A: la salida es distinta, también en su forma: tras las "
                  "preguntas, una sola línea con «Ana», «Rojas» y «Quito» en ese orden, "
                  "terminada en «.\\n»", solo="linux"),
        Escenario("login_propio", ["--usuario", "alumno7", "--clave", "secreta", "login",
                                   "python3", "ALUMNO_PY", "login"], 0,
                  "6 de 6 casos iguales; 38 dependen de una elección y no cuentan; 2 prueban "
                  "algo propio de C y no cuentan",
                  solo="linux"),
        # A table's cases with what marks them, and a tag's cases set apart.
        Escenario("casos_de", ["--casos-de", "multiplo"], 0,
                  "misma_linea                         scanf_varias_en_una_linea"),
        Escenario("sin_etiqueta", ["--sin", "scanf_varias_en_una_linea", "multiplo", "ALUMNO",
                                   "bien"], 0,
                  "13 de 13 casos iguales; 7 dependen de una elección y no cuentan; 1 se aparta "
                  "con --sin y no cuenta"),
        Escenario("lista", ["--lista"], 0,
                  "numero_letras     el nombre en español de un número del 1 al 10 (18 casos)"),
        Escenario("ayuda", ["--help"], 0,
                  "Uso: comprobar [OPCIONES] PROGRAMA EJECUTABLE [ARGUMENTOS...]"),
        # Every status it ends with is told, the lost report's too (LEEME lists the same).
        Escenario("ayuda_estados", ["--ayuda"], 0,
                  "1 cuando no, 2 cuando la orden no se puede cumplir, 3 cuando no puede escribir "
                  "su informe (tras «| head», que deja de leer)."),
        Escenario("version", ["--version"], 0, "Copyright (C) 2026 Los autores de consolas-es."),
        Escenario("version_sola", ["--version", "multiplo"], 2, "comprobar: --version va sola"),
        # tests/casos holds the tables' sources, no case files.
        Escenario("programa_desconocido", ["--casos", "casos", "multiplicar", "ALUMNO"], 2,
                  "comprobar: no hay casos de «multiplicar» en casos; «comprobar --lista» "
                  "dice de qué programas los hay"),
        Escenario("ejecutable_que_falta", ["multiplo", "./no esta"], 2,
                  "comprobar: no existe «./no esta»"),
        Escenario("cuenta_a_medias", ["--usuario", "ana", "login", "ALUMNO"], 2,
                  "comprobar: --usuario y --clave van juntas"),
        # A script given as the program, bare or not executable, is given to its interpreter; a
        # source is built first. What to type is said.
        Escenario("guion_sin_interprete", ["multiplo", "comprobar/alumno.py"], 2,
                  f"; es un guion: dáselo a su intérprete, «comprobar multiplo {python} "
                  "comprobar/alumno.py»"),
        Escenario("guion_no_ejecutable", ["multiplo", "./comprobar/alumno.py"], 2,
                  f"; es un guion: dáselo a su intérprete, «comprobar multiplo {python} "
                  "comprobar/alumno.py»"),
        Escenario("fuente", ["multiplo", "comprobar/alumno.c"], 2,
                  f"; es un archivo fuente: compílalo antes, «{cc} comprobar/alumno.c -o "
                  f"alumno{exe}», y dale el ejecutable, «comprobar multiplo ./alumno{exe}»"),
    ]


def texto(r, windows):
    return como_en_linux((r.stdout + r.stderr).decode("utf-8"), windows)


def juzgar(e, r, windows):
    """What is wrong with the run `r` of scenario `e`."""
    fallos = []
    salida = texto(r, windows)
    if r.returncode != e.estado:
        fallos.append(f"exit status {r.returncode}, expected {e.estado}")
    for valor in e.entorno.values():
        if len(valor) > 5 and valor in salida:
            fallos.append(f"{valor!r} of comprobar's environment reached its output")
    if not en_el_informe(e.linea, salida):
        fallos.append(f"no line {e.linea!r}")
    elif e.antes is not None:
        esperado = en_el_sistema(e.antes, windows)
        byte = len(esperado.encode("utf-8"))
        plano = desplegado(salida)
        resto = plano[plano.index(" ".join(e.linea.split())):]
        primera = re.search(r"primera diferencia en el byte \d+", resto)
        if not primera or primera.group(0) != f"primera diferencia en el byte {byte}":
            fallos.append(f"first difference not at byte {byte}: "
                          f"{primera.group(0) if primera else None!r}")
    return fallos


def eco(comprobar, alumno, emulador, windows):
    """Six lines of 256 KiB, many times what a pipe or a terminal holds, typed to a program
    that copies them back until the end of input: nothing blocks. (A case file holds at most a
    few MiB.)"""
    linea = "".join(chr(ord("a") + i % 26) for i in range(1 << 18)) + "\n"
    tabla = {"programa": "eco", "resumen": "copia su entrada",
             "casos": [{"nombre": "seis_lineas", "entrada": linea * 6, "salida": linea * 6,
                        "estado": 0, "sin_preguntas": True, "fin_de_entrada": True}]}
    with tempfile.TemporaryDirectory() as casos:
        (pathlib.Path(casos) / "eco.json").write_text(json.dumps(tabla), encoding="utf-8")
        r = correr(emulador.split() + [comprobar, "--casos", casos, "--tiempo", str(PLAZO),
                                       "eco", alumno, "eco"],
                   emulador, capture_output=True, timeout=TOPE, env=entorno(emulador))
    return juzgar(Escenario("eco", [], 0, "[bien] seis_lineas"), r, windows)


# The argument the fixture must be given as it is, and a folder name of the same kind.
RARO = "dos  blancos, \"comillas\", 'sueltas', \\ barra, \\\" y \\\\"
CARPETA_RARA = "carpeta con blancos, 'comillas' y eñe"


def grabar(comprobar, multiplo, emulador, windows):
    """A case file recorded from our multiplo on two input files, one with no final line end,
    passes our multiplo by every rule; a second recording never replaces it."""
    fallos = []
    with tempfile.TemporaryDirectory() as carpeta:
        (pathlib.Path(carpeta) / "doce_cuatro.txt").write_bytes(b"12\n4\n")
        (pathlib.Path(carpeta) / "cinco_tres.txt").write_bytes(b"5\n3")
        orden = emulador.split() + [comprobar, "--grabar", "multiplo", multiplo,
                                    "doce_cuatro.txt", "cinco_tres.txt"]
        for veces, estado in ((1, 0), (2, 2)):
            r = correr(orden, emulador, capture_output=True, timeout=TOPE,
                       env=entorno(emulador), cwd=carpeta)
            if r.returncode != estado:
                fallos.append(f"recording {veces}: status {r.returncode}\n{texto(r, windows)}")
        r = correr(emulador.split() + [comprobar, "--casos", carpeta, "--estricto", "multiplo",
                                       multiplo],
                   emulador, capture_output=True, timeout=TOPE, env=entorno(emulador))
        if r.returncode != 0 or "2 de 2 casos iguales" not in texto(r, windows):
            fallos.append(f"checked against it:\n{texto(r, windows)}")
        if not windows:
            fallos += grabar_de_interprete(comprobar, pathlib.Path(carpeta))
    return fallos


def grabar_de_interprete(comprobar, carpeta):
    """Recorded from a script: the input files, then -- and the interpreter's command, whose
    script is found from the folder comprobar was started in."""
    (carpeta / "ref.py").write_text('print("Hola, " + input("¿Nombre? ") + "!")\n')
    (carpeta / "ana.txt").write_text("Ana\n")
    (carpeta / "py").mkdir()
    r = correr([comprobar, "--grabar", "saludo", "--casos", "py", "ana.txt", "--",
                sys.executable, "ref.py"], capture_output=True, timeout=TOPE, cwd=carpeta)
    if r.returncode != 0:
        return [f"recording from {sys.executable} ref.py: status {r.returncode}\n"
                f"{r.stdout.decode()}{r.stderr.decode()}"]
    tabla = json.loads((carpeta / "py" / "saludo.json").read_text(encoding="utf-8"))
    caso = tabla["casos"][0]
    return [] if (caso["nombre"], caso["entrada"], caso["salida"]) == (
        "ana", "Ana\n", "¿Nombre? Hola, Ana!\n") else [f"recorded from a script: {caso}"]


def nombres_raros(comprobar, alumno, emulador, windows):
    """A program whose path has blanks, a quote and a non-ASCII letter, given an argument with
    blanks, quotes and backslashes: no shell or quoting changes either on the way."""
    with tempfile.TemporaryDirectory() as carpeta:
        copia = pathlib.Path(carpeta) / CARPETA_RARA / ("mi alumno" + pathlib.Path(alumno).suffix)
        copia.parent.mkdir()
        shutil.copy2(alumno, copia)
        r = correr(emulador.split() + [comprobar, "multiplo", str(copia), "bien", RARO],
                   emulador, capture_output=True, timeout=TOPE, env=entorno(emulador))
    e = Escenario("nombres_raros", [], 0,
                  "14 de 14 casos iguales; 7 dependen de una elección y no cuentan")
    return juzgar(e, r, windows), texto(r, windows)


def procesos(alumno, windows=False):
    """The fixture's processes running now, each with its folder: its case's. Under Wine a
    Windows program's first argument is its Windows path."""
    nombre = ("Z:" + alumno.replace("/", "\\") if windows else alumno).encode()
    r = {}
    for proceso in pathlib.Path("/proc").glob("[0-9]*"):
        try:
            orden = (proceso / "cmdline").read_bytes().split(b"\0")
            if orden and orden[0] == nombre:
                r[proceso.name] = os.readlink(proceso / "cwd")
        except OSError:
            continue
    return r


def sin_restos(alumno):
    """No process of the fixture is left once comprobar has ended: the looping one's child,
    in its own process group, was stopped with it."""
    restos = list(procesos(alumno))
    return [f"processes left running: {restos}"] if restos else []


def sin_carpetas(temporal):
    """comprobar removed every case folder it made."""
    restos = os.listdir(temporal)
    return [f"case folders left behind: {restos}"] if restos else []


def esperar_proceso(alumno):
    """Waits until the fixture runs, so that the signal reaches a run under way."""
    fin = time.monotonic() + PLAZO
    while not sin_restos(alumno):
        if time.monotonic() > fin:
            raise AssertionError("the fixture never started")
        time.sleep(0.01)


def interrumpido(c, comprobar, alumno, env, temporal):
    """Ctrl-C at the terminal comprobar runs on, and SIGTERM or SIGHUP from another process,
    while a case runs a program that never ends: comprobar ends by that signal and leaves
    neither the program nor its case folder."""
    orden = [comprobar, "--tiempo", str(PLAZO), "multiplo", alumno, "bucle"]
    # The shell outlives Ctrl-C, as an interactive one does, to tell how comprobar ended.
    with Pantalla(orden, guion="trap : INT; " + GUION, entorno=env) as p:
        p.esperar("multiplo: si el primero")
        esperar_proceso(alumno)
        p.pulsar("C-c")
        estado = p.fin()
    problemas = [f"comprobar ended with status {estado}"] if estado != 128 + signal.SIGINT else []
    problemas += sin_restos(alumno) + sin_carpetas(temporal)
    c.comprobar(not problemas, "Ctrl-C: " + "; ".join(problemas))
    for senal in (signal.SIGTERM, signal.SIGHUP):
        proceso = subprocess.Popen(orden, env=env, stdout=subprocess.DEVNULL)
        esperar_proceso(alumno)
        proceso.send_signal(senal)
        problemas = ([f"comprobar ended with status {proceso.returncode}"]
                     if proceso.wait(timeout=PLAZO) != -senal else [])
        problemas += sin_restos(alumno) + sin_carpetas(temporal)
        c.comprobar(not problemas, f"{senal.name}: " + "; ".join(problemas))


def interrumpido_en_windows(c, emulador, comprobar, alumno, env):
    """Ctrl-C at the console Wine gives comprobar on a terminal, while a case runs a program
    that never ends and has started another: comprobar ends as Ctrl-C ends a program
    (STATUS_CONTROL_C_EXIT, whose low byte Wine gives as the status), and leaves neither of
    them nor their case folder."""
    orden = emulador.split() + [comprobar, "--tiempo", str(PLAZO), "--caso", "multiplo_12_4",
                                "multiplo", alumno, "bucle"]
    with Pantalla(orden, guion="trap : INT; " + GUION, entorno=env) as p:
        p.esperar("multiplo: si el primero")
        fin = time.monotonic() + PLAZO
        while len(procesos(alumno, True)) < 2:
            if time.monotonic() > fin:
                raise AssertionError("the fixture and its child never ran")
            time.sleep(0.01)
        carpetas = set(procesos(alumno, True).values())
        p.pulsar("C-c")
        estado = p.fin()
    problemas = [f"comprobar ended with status {estado}"] if estado != 0xC000013A & 0xFF else []
    restos = {pid: cwd for pid, cwd in procesos(alumno, True).items() if cwd in carpetas}
    problemas += [f"processes left running: {restos}"] if restos else []
    problemas += [f"case folder left behind: {x}" for x in carpetas if os.path.exists(x)]
    c.comprobar(not problemas, "Ctrl-C: " + "; ".join(problemas))


def sin_ver_sus_esperas(c, comprobar, alumno, env):
    """Linux: a program the system lets no one look into (not dumpable, and comprobar without
    the privilege to look all the same) is judged without the prompt rule, and the report says
    so before its first case. Its prompt after the read then costs it nothing."""
    # root may look into any process: as a learner, without that privilege.
    sin_privilegio = (["setpriv", "--bounding-set=-sys_ptrace", "--inh-caps=-sys_ptrace"]
                      if os.geteuid() == 0 else [])
    r = correr(sin_privilegio + [comprobar, "--caso", "multiplo_12_4", "multiplo", alumno,
                                 "oculto"], capture_output=True, timeout=TOPE, env=env, cwd=AQUI)
    salida = texto(r, False)
    aviso = ("No se ve cuándo espera este programa su entrada (el sistema no deja mirar en "
             "él): no se juzga si muestra cada pregunta antes de leer la respuesta. "
             "[bien] multiplo_12_4")
    c.comprobar(r.returncode == 0 and en_el_informe(aviso, salida),
                f"not seen waiting: status {r.returncode}\n{salida}")


def soltado(c, emulador, comprobar, multiplo, env):
    """Windows: a program dropped on comprobar.exe (its one argument) is checked against the
    exercise its name says; opened alone, comprobar says how to use it. In a console of its
    own (Wine's at a terminal is) it waits for Enter before it ends; with no console, not."""
    with tempfile.TemporaryDirectory() as t:
        copia = pathlib.Path(t) / "Multiplo (2).exe"
        ajeno = pathlib.Path(t) / "tarea1.exe"
        for destino in (copia, ajeno):
            shutil.copy(multiplo, destino)
        pruebas = [("soltado", [str(copia)], "casos iguales", 0),
                   ("sin_argumento", [], "Suelta tu programa sobre comprobar.exe", 2),
                   ("sin_ejercicio", [str(ajeno)], "«tarea1.exe» no se llama como un ejercicio", 2)]
        for nombre, argumentos, dice, estado in pruebas:
            with Pantalla(emulador.split() + [comprobar, *argumentos], entorno=env) as p:
                p.esperar("Pulsa Intro para cerrar.")
                # What it does next without a key: a moment is all an end needs to show.
                time.sleep(1)
                pantalla = desplegado(p.ver())
                # Still there once all is said, until Enter.
                problemas = ([f"no {dice!r} on the screen"] if dice not in pantalla else []) + \
                    (["ended before Enter"] if FIN.search(pantalla) else [])
                p.teclear("\n")
                final = p.fin()
            problemas += [f"status {final}, expected {estado}"] if final != estado else []
            c.comprobar(not problemas, f"{nombre}: " + "; ".join(problemas) + "\n" + pantalla)
        r = correr(emulador.split() + [comprobar, str(copia)], emulador, capture_output=True,
                   stdin=subprocess.DEVNULL, timeout=TOPE, env=env)
        salida = texto(r, True)
        c.comprobar(r.returncode == 0 and "Pulsa Intro" not in salida and
                    en_el_informe("casos iguales", salida),
                    f"dropped, without a console: status {r.returncode}\n{salida}")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("--sistema", choices=["linux", "windows"], required=True)
    p.add_argument("comprobar")
    p.add_argument("alumno")
    p.add_argument("media")
    p.add_argument("multiplo")
    a = p.parse_args()
    windows = a.sistema == "windows"
    nombres = {"ALUMNO": a.alumno, "MEDIA": a.media, "MULTIPLO": a.multiplo,
               "ALUMNO_PY": str(AQUI / "comprobar" / "alumno.py")}
    c = Comprobaciones()
    # On Linux the case folders go in a folder of the test's own, to see that none is left;
    # under Wine they are in its prefix, and TMPDIR holds Wine's own.
    temporal = tempfile.mkdtemp(prefix="comprobar-pruebas-")
    env = dict(entorno(a.emulador), **({} if windows else {"TMPDIR": temporal}))
    try:
        for e in escenarios(windows):
            if e.solo not in (None, a.sistema):
                continue
            orden = [nombres.get(x, x) for x in e.orden]
            for _ in range(e.veces):
                lector, escritor = os.pipe()
                os.set_inheritable(lector, True)
                r = correr(a.emulador.split() + [a.comprobar] + orden, a.emulador,
                           capture_output=True, timeout=TOPE, env=dict(env, **e.entorno), cwd=AQUI,
                           pass_fds=(lector,) if e.heredado else ())
                os.close(lector)
                os.close(escritor)
                problemas = juzgar(e, r, windows) + ([] if windows else sin_carpetas(temporal))
                if e.nombre in ("bucle", "escapa") and not windows:
                    problemas += sin_restos(a.alumno)
                if problemas:
                    break
            c.comprobar(not problemas, f"{e.nombre}: " + "; ".join(problemas) + "\n" +
                        texto(r, windows))
        if windows:
            interrumpido_en_windows(c, a.emulador, a.comprobar, a.alumno, env)
            soltado(c, a.emulador, a.comprobar, a.multiplo, env)
        else:
            interrumpido(c, a.comprobar, a.alumno, env, temporal)
            sin_ver_sus_esperas(c, a.comprobar, a.alumno, env)
    finally:
        shutil.rmtree(temporal, ignore_errors=True)
    problemas = eco(a.comprobar, a.alumno, a.emulador, windows)
    c.comprobar(not problemas, "eco: " + "; ".join(problemas))
    problemas = grabar(a.comprobar, a.multiplo, a.emulador, windows)
    c.comprobar(not problemas, "grabar: " + "; ".join(problemas))
    problemas, salida = nombres_raros(a.comprobar, a.alumno, a.emulador, windows)
    c.comprobar(not problemas, "nombres_raros: " + "; ".join(problemas) + "\n" + salida)
    return c.informe()


if __name__ == "__main__":
    sys.exit(main())
