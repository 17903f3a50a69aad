#!/usr/bin/env python3
"""comprobar --clase on a class folder made here, as a teacher has one: students' sources in C
and Python (on Windows, their executables), right, wrong, not compiling, crashing and missing.
The table, the four files, the isolation of the runs, their memory limit and Ctrl-C are checked.

    clase.py [--emulador CMD] --sistema linux|windows COMPROBAR [HOLA MULTIPLO ALUMNO SIN_FIN]

On Windows the students hand in executables: our own hola and multiplo, the test's learner's
multiplo (ALUMNO), which is right, and a program that never ends (SIN_FIN), to be stopped.
"""

import argparse
import csv
import io
import json
import os
import pathlib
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
# Its table. Eva's multiplo is not C, so multiplo's cases of C count for no one: 13 for all.
# Beto's reversed test still gets right the one case that counts with a divisor 0 and the
# cases of the smallest integer, which both tests agree on. Eva's Python ends with an error on
# what is not a number, and dani's C by SIGFPE with a divisor 0: both ERROR.
TABLA = """\
alumno  hola          multiplo
ana     2/2           13/13
beto    0/2           0/13
carla   no compila    no entregado
dani    no entregado  13/13 ERROR
eva     no entregado  13/13 ERROR
pasan   1 de 5        1 de 5
"""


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
    if filas[:2] != [["alumno", "hola", "multiplo"], ["ana", "2/2", "13/13"]]:
        problemas.append(f"CSV starts {filas[:2]}")
    datos = json.loads((t / "clase.json").read_text(encoding="utf-8"))
    eva = datos["alumnos"][4]["programas"]["multiplo"]
    carla = datos["alumnos"][2]["programas"]["hola"]
    if (datos["formato"], datos["version"], datos["programas"]) != (
            "comprobar-clase", 1, ["hola", "multiplo"]):
        problemas.append(f"JSON heading {datos['formato']} {datos['version']}")
    if eva["estado"] != "comprobada" or eva["bien"] != 13 or eva["cuentan"] != 13 or \
            not eva["termino_mal"] or eva["paso"]:
        problemas.append(f"JSON for eva's multiplo: {eva}")
    veredictos = {k["veredicto"] for k in eva["casos"]}
    if not veredictos <= {"bien", "mal", "eleccion", "de_c"} or "de_c" not in veredictos:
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
        esperados = ["ana 2/2 13/13", "carla no compila no entregado", "pasan 1 de 5 1 de 5"]
        c.sin_fallos(["HTML: " + p for p in nav.comprobar_en_navegador(t / "clase.html",
                                                                        esperados)])


def tabla(c, comprobar, emulador, env, navegador):
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", CLASE)
        r = correr(emulador.split() + [comprobar, "--clase", "clase", "--tiempo", "2",
                                       "--csv", "notas.csv", "--json", "clase.json",
                                       "--junit", "clase.xml", "--html", "clase.html"],
                   emulador, capture_output=True, timeout=TOPE, cwd=t, env=env)
        salida = r.stdout.decode("utf-8", "replace")
        c.comprobar(r.returncode == 0 and tabla_de(salida).startswith(TABLA) and not r.stderr,
                    f"the table, status {r.returncode}:\n{salida}{r.stderr.decode()}"
                    f"expected:\n{TABLA}")
        c.comprobar("En multiplo, hay entregas que no están en C" in salida,
                    f"the header does not say multiplo's cases of C are set apart:\n{salida}")
        archivos(c, t, t / "clase", r, navegador)


def windows(c, comprobar, emulador, env, hola, multiplo, alumno, sin_fin):
    """On Windows: executables handed in, one not a program at all."""
    clase = {"ana": {"hola.exe": pathlib.Path(hola), "multiplo.exe": pathlib.Path(multiplo)},
             "beto": {"multiplo.exe": pathlib.Path(alumno), "hola.exe": "no es un programa"}}
    esperada = ("alumno  hola    multiplo\n"
                "ana     2/2     14/14\n"
                "beto    ERROR   14/14\n"
                "pasan   1 de 2  2 de 2\n")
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
    interrumpido_windows(c, comprobar, emulador, env, sin_fin)


def interrumpido_windows(c, comprobar, emulador, env, sin_fin):
    """Ctrl-C at the console Wine gives comprobar on a terminal, while programs never end:
    comprobar ends as a console program does at Ctrl-C, and leaves no run and no folder of the
    class's (the one holding a folder per student, "0") in Wine's temporary folder, which other
    tests share."""
    temporal = pathlib.Path(env.get("WINEPREFIX", pathlib.Path.home() / ".wine")) / \
        "drive_c" / "users" / os.environ.get("USER", "root") / "Temp"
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
    nuestras = [d.name for d in temporal.glob("comprobar-*") if (d / "0").is_dir()]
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
        sin = tempfile.mkdtemp()
        try:
            for programa in ("cc", "gcc", "ld", "as"):
                destino = shutil.which(programa)
                if destino:
                    os.symlink(destino, os.path.join(sin, programa))
            (t / "clase.json").unlink()
            rechazo = correr(orden, capture_output=True, timeout=TOPE, cwd=t,
                             env=dict(env, PATH=sin))
            rechazado = (t / "clase.json").exists()
            r = correr(orden + ["--sin-aislamiento", "--csv", "n.csv", "--junit", "n.xml",
                                "--html", "n.html"],
                       capture_output=True, timeout=TOPE, cwd=t, env=dict(env, PATH=sin))
        finally:
            shutil.rmtree(sin)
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
        # Every file says so before anything else it holds.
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
    this test's mark in their environment), and those folders, once comprobar ended."""
    vivos = []
    for proceso in pathlib.Path("/proc").glob("[0-9]*"):
        try:
            orden = (proceso / "cmdline").read_bytes().split(b"\0")
            if orden and orden[0].startswith(b"/clase/entrega/"):
                orden[0] = temporal.encode() if f"MARCA={temporal}".encode() in \
                    (proceso / "environ").read_bytes().split(b"\0") else b""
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
                      entorno=dict(env, TMPDIR=temporal, MARCA=temporal)) as p:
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
                (["--clase", "vacia", "hola"], "no lleva programa ni ejecutable")]:
            r = correr(emulador.split() + [comprobar] + orden, emulador, capture_output=True,
                       timeout=TOPE, cwd=t, env=env)
            error = r.stderr.decode("utf-8", "replace")
            c.comprobar(r.returncode == 2 and texto in error,
                        f"{orden}: status {r.returncode}, {error}")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("--sistema", choices=["linux", "windows"], required=True)
    p.add_argument("comprobar")
    p.add_argument("programas", nargs="*")
    a = p.parse_args()
    c = Comprobaciones()
    env = entorno(a.emulador)
    uso(c, a.comprobar, a.emulador, env)
    if a.sistema == "windows":
        windows(c, a.comprobar, a.emulador, env, *a.programas)
        return c.informe()
    tabla(c, a.comprobar, "", env, navegador=shutil.which("chromium") is not None)
    aislado(c, a.comprobar, env)
    interrumpido(c, a.comprobar, env)
    return c.informe()


if __name__ == "__main__":
    sys.exit(main())
