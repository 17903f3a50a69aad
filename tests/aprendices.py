#!/usr/bin/env python3
"""comprobar judged on learners' programs of every kind: C with printf/scanf, getchar, fgets,
puts and setvbuf; C++ with iostream, flushed in each way; Python read in each way; shell
scripts; Node and Java. Each one in tests/aprendices/ is built as its learner builds it (on Linux linked
dynamically and statically; on Windows with MinGW, against msvcrt, MinGW's default, and against
the UCRT) and checked by comprobar as its learner
checks it: every faithful one passes, every mistaken one fails with the reason it needs.

    aprendices.py [--emulador CMD] --sistema linux|windows [--cc CC --cxx CXX --specs UCRT]
                  COMPROBAR
"""

import argparse
import concurrent.futures
import os
import pathlib
import subprocess
import sys
import tempfile
from dataclasses import dataclass

from ejecucion import PLAZO, TOPE, Comprobaciones, como_en_linux, desplegado, en_el_informe, entorno

AQUI = pathlib.Path(__file__).resolve().parent / "aprendices"
CXX = "Es un programa en C++"
OTRO = "No es un programa en C"
PREGUNTA_TARDE = "sin haber mostrado antes su pregunta"
CONSOLA = "Lee el teclado (getch, kbhit): se le da"
SIN_EOF = "sin esperar a EOF"
# Windows' header for a program read through a pipe, filled to 80 columns as every paragraph is.
TUBERIA = ("Aquí no se ve cuándo espera el programa su entrada: no se juzga si muestra cada\n"
           "pregunta antes de leer la respuesta. Lee de una tubería, sin consola: lo que lea\n"
           "del teclado por su cuenta (msvcrt.getch() en Python, por ejemplo) no le llega.\n")


@dataclass
class Aprendiz:
    archivo: str
    programa: str
    # None for a faithful program; for a mistaken one, what its report must say.
    falla: "str | None" = None
    # What its report must say besides: how comprobar took its language.
    dice: "str | None" = None
    solo: "str | None" = None  # the one system it is checked on
    opciones: tuple = ()
    # What its report must not say: advice that does not fit how it reads.
    nunca: "str | None" = None
    # Its source saved in this encoding, as the learner's editor saved it, before it is built.
    codificacion: "str | None" = None
    # On Windows, built with MinGW's runtime in the executable (-static) or in its DLLs.
    estatico: bool = True
    # A script run as ./script, through its #! line, saved with these line ends.
    fin_de_linea: "bytes | None" = None


APRENDICES = [
    # C++ with iostream, flushed by cin's tie, by hand, or not at all.
    Aprendiz("multiplo_cout.cpp", "multiplo", dice=CXX),
    Aprendiz("multiplo_flush.cpp", "multiplo", dice=CXX),
    Aprendiz("multiplo_tie.cpp", "multiplo", f"{PREGUNTA_TARDE} entera: «>·» salió después",
             solo="linux"),
    Aprendiz("maxmin_cin.cpp", "maxmin", dice=CXX),
    Aprendiz("circunferencia_cin.cpp", "circunferencia", dice=CXX),
    Aprendiz("calculadora_cin.cpp", "calculadora", dice=CXX),
    Aprendiz("cuadrado_directo_cout.cpp", "cuadrado_directo"),
    Aprendiz("contador_recursion.cpp", "contador"),
    Aprendiz("login_cin.cpp", "login", opciones=("--usuario", "ejemplo1", "--clave", "tortilla")),
    # C's 32-bit integers count in C++ too.
    Aprendiz("cuadrado_valor_long.cpp", "cuadrado_valor",
             "[MAL] primero_que_envuelve: la salida es distinta"),
    # C with getchar, fgets, puts, setvbuf.
    Aprendiz("numero_letras_fgets.c", "numero_letras"),
    Aprendiz("numero_letras_getchar.c", "numero_letras"),
    Aprendiz("espaciado_fgets.c", "espaciado"),
    Aprendiz("media_setvbuf.c", "media"),
    Aprendiz("hola_puts.c", "hola"),
    # Only letter case: named with the first word that differs.
    Aprendiz("multiplo_no.c", "multiplo", "[MAL] no_multiplo_12_5: la salida solo difiere en "
             "las mayúsculas: «no» donde va «NO»"),
    Aprendiz("multiplo_sin_tildes.c", "multiplo", "[MAL] multiplo_12_4: la salida solo difiere "
             "en las tildes: «numero» donde va «número»"),
    Aprendiz("multiplo_bufer.c", "multiplo", f"[MAL] multiplo_12_4: esperó la línea 1 de la "
             f"entrada {PREGUNTA_TARDE}", solo="linux"),
    Aprendiz("espaciado_isspace.c", "espaciado", "[MAL] tabulador: la salida es distinta"),
    Aprendiz("circunferencia_pi.c", "circunferencia", "[MAL] area_grande: la salida es distinta"),
    # A line reader meets the case of several answers on one line, which is scanf's: it is
    # told what the case tests and how to set it apart, never to stop waiting for the end of
    # input; set apart, it passes.
    Aprendiz("multiplo_strtol.c", "multiplo", "[MAL] misma_linea: la salida es distinta; este "
             "caso prueba que scanf toma varias respuestas de una misma línea (--sin "
             "scanf_varias_en_una_linea lo aparta)", nunca=SIN_EOF),
    Aprendiz("multiplo_strtol.c", "multiplo", opciones=("--sin", "scanf_varias_en_una_linea")),
    Aprendiz("media_getline.c", "media", "[MAL] tercer_dato_sin_pregunta: la salida es distinta; "
             "la entrada se acabó antes de la última pregunta del programa; este caso prueba que "
             "scanf toma varias respuestas de una misma línea (--sin scanf_varias_en_una_linea "
             "lo aparta)", solo="linux", nunca=SIN_EOF),
    Aprendiz("media_getline.c", "media", solo="linux",
             opciones=("--sin", "scanf_varias_en_una_linea")),
    # Faithful but for how it writes: a source saved as Windows-1252, a prompt without its
    # blank, the decimal comma of a Spanish locale (which Linux machines may lack). Each is told
    # what differs and how to mend it, not the advice for a prompt shown late.
    Aprendiz("multiplo_latin1.c", "multiplo", "[MAL] multiplo_12_4: la salida solo difiere en "
             "la codificación: «n\\xFAmero» donde va «número»",
             dice="solo difiere la codificación: el programa escribe en Latin-1 / Windows-1252, "
             "no en UTF-8 (un byte \\xE1 por «á»). Guarda el archivo fuente como UTF-8",
             codificacion="cp1252"),
    Aprendiz("multiplo_sin_blanco.c", "multiplo", "[MAL] multiplo_12_4: la salida solo difiere "
             "en los blancos: «>Inserte» donde va «> Inserte»; la pregunta está antes de la línea 1 de la entrada, pero le falta el blanco del "
             "final: termina en «>» y no en «>·»", dice="la pregunta se escribe entera, con su "
             "blanco al final: «>·»", solo="linux", nunca="fflush(stdout)"),
    Aprendiz("media_setlocale.c", "media", "solo difiere la coma decimal: escribe «3,50» donde "
             "va «3.50». Así escribe printf tras setlocale(LC_ALL, \"\") o con un idioma "
             "español", solo="windows"),
    # C's float counts in C.
    Aprendiz("media_double.c", "media", "[MAL] precision_simple: la salida es distinta"),
    # Windows: a password read with getch() gets its keys at a console of its own, Enter as
    # '\r'; the second word of a line is scanf's, and never reaches getch().
    Aprendiz("login_getch.c", "login", dice=CONSOLA, solo="windows",
             opciones=("--sin", "scanf_palabra", "--usuario", "ejemplo1", "--clave", "tortilla")),
    Aprendiz("login_getch_intro.c", "login", "[MAL] correcto_al_primero: la salida es "
             "distinta; no terminó en 2 s entrada: ejemplo1",
             solo="windows", opciones=("--caso", "correcto_al_primero", "--tiempo", "2",
                                       "--usuario", "ejemplo1", "--clave", "tortilla")),
    Aprendiz("login_getch_dll.c", "login", "no terminó en 2 s (si lee el teclado por su cuenta",
             solo="windows", opciones=("--caso", "correcto_al_primero", "--tiempo", "2",
                                       "--usuario", "ejemplo1", "--clave", "tortilla")),
    Aprendiz("multiplo_consola.c", "multiplo", solo="windows"),
    # Built against libstdc++-6.dll and run without it beside: the DLL is named, and the fixes.
    Aprendiz("multiplo_cout.cpp", "multiplo", "[MAL] multiplo_12_4: la salida es distinta; "
             "terminó por la excepción 0xC0000135: Windows no encontró una DLL que el programa "
             "necesita; le falta libstdc++-6.dll: cópiala junto al programa (está en la carpeta "
             "bin de MinGW) o compílalo con -static, que la mete en el ejecutable",
             solo="windows", estatico=False, opciones=("--caso", "multiplo_12_4")),
    Aprendiz("multiplo_pausa.c", "multiplo", "además de la salida esperada pide una tecla, como "
             "hace system(\"pause\"): quítalo", solo="windows", opciones=("--caso", "multiplo_12_4")),
    Aprendiz("multiplo_fflush_stdin.c", "multiplo", "[MAL] misma_linea: la salida es distinta",
             solo="windows"),
    # Python, read with input(), readline() or the buffer's bytes.
    Aprendiz("multiplo_input.py", "multiplo", dice=OTRO, solo="linux"),
    Aprendiz("maxmin_input.py", "maxmin", dice=OTRO, solo="linux"),
    Aprendiz("maxmin_readline.py", "maxmin", solo="linux"),
    Aprendiz("numero_letras_input.py", "numero_letras", solo="linux"),
    Aprendiz("espaciado_bytes.py", "espaciado", solo="linux"),
    Aprendiz("media_input.py", "media", solo="linux"),
    Aprendiz("cuadrado_valor.py", "cuadrado_valor", solo="linux"),
    Aprendiz("narrador_palabras.py", "narrador", solo="linux"),
    # input() with no try: the cases shaped for scanf("%s") end it with EOFError, and a case
    # that does not count for its language counts in no way. Only its crash with no input at
    # all, a choice's, is its own.
    Aprendiz("narrador_input.py", "narrador", "MAL: 1 elección terminó mal; 15 de 15 casos "
             "iguales", dice="[de C] nombre_compuesto: la salida es distinta; terminó con el "
             "estado 1; se esperaba 0; escribió en la salida de error; la entrada se acabó antes "
             "de la última pregunta del programa; prueba", solo="linux", nunca=SIN_EOF),
    Aprendiz("login_input.py", "login", solo="linux",
             opciones=("--usuario", "ejemplo1", "--clave", "tortilla")),
    # Saved with CR LF, its #! line names "python3\r": it is told so, and what to do.
    Aprendiz("multiplo_shebang.py", "multiplo", "El guion tiene finales de línea de Windows (CR "
             "LF): su primera línea, «#!/usr/bin/env python3\\r», pide un intérprete que no "
             "existe, con el \\r en su nombre. Guárdalo con finales de línea LF (en el editor, "
             "«LF»; o «dos2unix multiplo_shebang.py»), o dáselo a su intérprete: «comprobar "
             "multiplo python3 multiplo_shebang.py».", solo="linux", fin_de_linea=b"\r\n"),
    Aprendiz("multiplo_shebang.py", "multiplo", solo="linux", fin_de_linea=b"\n"),
    Aprendiz("multiplo_print_end.py", "multiplo", f"{PREGUNTA_TARDE} entera: «>·» salió después",
             solo="linux"),
    Aprendiz("numero_letras_read.py", "numero_letras",
             "esperó más entrada de la que pide el ejercicio", solo="linux"),
    # Node, read with readline and no terminal, as the guide says: its runtime's threads sleep
    # while it starts, and only its wait on the terminal is a wait for input.
    Aprendiz("numero_letras_readline.js", "numero_letras", dice=OTRO, solo="linux"),
    Aprendiz("numero_letras_pregunta_tarde.js", "numero_letras",
             f"[MAL] nombre_1: esperó la línea 1 de la entrada {PREGUNTA_TARDE} entera: «>·» "
             "salió después", solo="linux"),
    # Java run from its source, which it compiles first: about 1 s of processor time before
    # its first prompt, not held against the limit.
    Aprendiz("cuadrado_valor_scanner.java", "cuadrado_valor", dice=OTRO, solo="linux"),
    Aprendiz("cuadrado_valor_parseint.java", "cuadrado_valor",
             "[MAL] no_numerico: terminó con el estado 1; se esperaba 0; escribió en la salida "
             "de error", solo="linux"),
    # Shell scripts; an error on standard error fails a choice case too.
    Aprendiz("multiplo.sh", "multiplo", dice=OTRO, solo="linux"),
    Aprendiz("numero_letras.sh", "numero_letras", solo="linux"),
    Aprendiz("multiplo_division.sh", "multiplo", "[MAL] no_multiplo_5_0: escribió en la salida "
             "de error", solo="linux"),
]


def construir(a, carpeta, args, runtime):
    """The command that runs the learner's program, built in `carpeta`; None if it is not
    built for this system."""
    fuente = AQUI / a.archivo
    if a.codificacion:
        guardada = carpeta / fuente.name
        guardada.write_bytes(fuente.read_text(encoding="utf-8").encode(a.codificacion))
        fuente = guardada
    if a.fin_de_linea:
        guion = carpeta / fuente.name
        guion.write_bytes(fuente.read_bytes().replace(b"\n", a.fin_de_linea))
        guion.chmod(0o755)
        return [f"./{guion.name}"]
    if fuente.suffix == ".py":
        return ["python3", str(fuente)]
    if fuente.suffix == ".sh":
        return ["bash", str(fuente)]
    if fuente.suffix in (".js", ".java"):
        return ["node" if fuente.suffix == ".js" else "java", str(fuente)]
    cxx = fuente.suffix == ".cpp"
    salida = carpeta / (fuente.stem + (".exe" if args.sistema == "windows" else ""))
    if args.sistema == "windows":
        orden = [args.cxx if cxx else args.cc, "-O2", str(fuente), "-o", str(salida)]
        if a.estatico:
            orden[2:2] = ["-static"]
        if runtime == "ucrt":
            orden[1:1] = [f"-specs={args.specs}", "-D_UCRT"]
    else:
        orden = ["c++" if cxx else "cc", "-O2", str(fuente), "-o", str(salida)] + \
            ([] if cxx else ["-lm"]) + (["-static", "-s"] if runtime == "estático" else [])
    r = subprocess.run(orden, capture_output=True, timeout=TOPE)
    if r.returncode != 0:
        raise RuntimeError(f"{a.archivo} does not build: {r.stderr.decode(errors='replace')}")
    return [str(salida)]


def comprobar(a, args, runtime):
    """What is wrong with comprobar's verdict on the learner's program `a`."""
    nombre = f"{a.archivo}" + (f" ({runtime})" if runtime else "")
    with tempfile.TemporaryDirectory() as t:
        orden = construir(a, pathlib.Path(t), args, runtime)
        emulador = args.emulador.split()
        # As at a learner's own terminal: Python's output buffered as it is there.
        env = entorno(args.emulador)
        env.pop("PYTHONUNBUFFERED", None)
        # The project's own limit, not the 5 s a learner gets: a loaded machine under Wine types
        # a hundred lines slower than that. A case that is about the limit sets its own.
        limite = [] if "--tiempo" in a.opciones else ["--tiempo", str(PLAZO)]
        # Wine's own rare failures (its loader's status 127) are run again.
        for _ in range(3):
            r = subprocess.run(emulador + [args.comprobar, *limite, *a.opciones, a.programa,
                                           *orden],
                               capture_output=True, timeout=TOPE * 4, env=env, cwd=t)
            if r.returncode != 127:
                break
    salida = como_en_linux(r.stdout.decode("utf-8", "replace"), args.sistema == "windows")
    fallos = []
    ultima = salida.rstrip("\n").rsplit("\n", 1)[-1]
    lineas = desplegado(salida)
    if a.falla is None:
        if r.returncode != 0:
            fallos.append(f"exit status {r.returncode}, expected 0")
    else:
        if r.returncode != 1:
            fallos.append(f"exit status {r.returncode}, expected 1")
        if not en_el_informe(a.falla, salida):
            fallos.append(f"no {a.falla!r} in the report")
        # The last line, cut to fit or not, begins with the failure.
        final = lineas[lineas.rfind(" MAL: ") + 1:] if " MAL: " in lineas else ultima
        if not final.startswith("MAL: "):
            fallos.append(f"the last line does not begin with MAL: {ultima!r}")
    if a.dice and not en_el_informe(a.dice, salida):
        fallos.append(f"no {a.dice!r} in the report")
    if "Lee de una tubería" in salida and TUBERIA not in salida:
        fallos.append("the pipe's header is not filled as the rest")
    if a.nunca and en_el_informe(a.nunca, salida):
        fallos.append(f"{a.nunca!r} in the report")
    largas = [l for l in salida.splitlines() if len(l) > 80]
    if largas:
        fallos.append(f"lines over 80 columns: {largas[:2]!r}")
    if fallos:
        return [f"{nombre}: " + "; ".join(fallos) + "\n" + salida + r.stderr.decode(errors="replace")]
    return []


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("--sistema", required=True)
    p.add_argument("--cc", default="cc")
    p.add_argument("--cxx", default="c++")
    p.add_argument("--specs", default="")
    p.add_argument("comprobar")
    args = p.parse_args()
    args.comprobar = os.path.abspath(args.comprobar)
    # On Windows both C runtimes; on Linux glibc and libstdc++ linked as a library or, stripped,
    # into the executable, where C++ is told by what the file holds.
    runtimes = ["msvcrt", "ucrt"] if args.sistema == "windows" else ["dinámico", "estático"]
    trabajos = [(a, rt) for a in APRENDICES if a.solo in (None, args.sistema)
                for rt in (runtimes if pathlib.Path(a.archivo).suffix in (".c", ".cpp") else [None])]
    c = Comprobaciones()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as ejecutor:
        for fallos in ejecutor.map(lambda x: comprobar(x[0], args, x[1]), trabajos):
            c.sin_fallos(fallos)
    return c.informe()


if __name__ == "__main__":
    sys.exit(main())
