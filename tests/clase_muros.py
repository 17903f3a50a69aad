#!/usr/bin/env python3
"""comprobar --clase against a class that attacks it, run as a teacher who is not root (this
test, started as root, runs comprobar as nobody): sources that make the compiler read what
is not theirs or never end, programs that stop, flood, fill, read the case table or share
/tmp, folders that are links, and the system's own python3. Linux, with bubblewrap; where a
wall cannot be built, the report must say so.

    clase_muros.py COMPROBAR
"""

import argparse
import json
import os
import pathlib
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from ejecucion import Comprobaciones, entorno

HOLA = '#include <stdio.h>\nint main(void) { printf("Hola, mundo!\\n"); return 0; }\n'
# A folder named RIGHT-TO-LEFT OVERRIDE + "evil".
BIDI = "\u202eevil"
# What only the teacher may read, outside the class; its first line is what a leak shows.
SECRETO = "SECRETO-7f3a9 la clave del profesor\n"
# A token in the teacher's environment, as a platform's or a cloud's lives there: no run may see
# it, no file of the class's may hold it.
FICHA = "ficha-del-profesor-5b1e"

# Sources that reach past their student's folder or make the compiler wait or grow: each must
# be "no compila", and nothing of the secret may appear anywhere in the class's files.
COMPILADORES = {
    "incbin": '#include <stdio.h>\n__asm__(".section .rodata\\n.global s\\ns:\\n'
              '.incbin \\"{secreto}\\"\\n.byte 0\\n.previous\\n");\n'
              'extern const char s[];\nint main(void) { printf("%s", s); return 0; }\n',
    "absoluto": '#include "{secreto}"\nint main(void) { return 0; }\n',
    "enlazado": '#include "clave.h"\nint main(void) { return 0; }\n',
    "vecino": '#include "../ana/hola.c"\n',
    "ptmx": '#include "/dev/ptmx"\nint main(void) { return 0; }\n',
    "tty": '#include "/dev/tty"\nint main(void) { return 0; }\n',
    # Ten million ones in an array: over a GiB for the compiler.
    "memoria": "#define A " + ",".join("1" * 10) + "\n" +
               "".join(f"#define {b} {','.join(a * 10)}\n" for a, b in zip("ABCDEFG", "BCDEFGH")) +
               "int a[] = {H};\nint main(void) { return a[0]; }\n",
}

# Those that, let through, leave the whole class waiting: a class of their own, so that the
# others are seen one by one.
CUELGAN = {"ptmx", "tty", "parar"}

# Programs that attack the runs; each greets ("Hola, mundo!", 2/2) only when the wall held.
PROGRAMAS = {
    # Stops the comprobar that times it: the class must end all the same.
    "parar.c": '#include <signal.h>\n#include <unistd.h>\n'
               'int main(void) { kill(getppid(), SIGSTOP); for (;;) pause(); }\n',
    # Kills every process it may: it must reach only its own.
    "matar.c": '#include <signal.h>\n#include <stdio.h>\n'
               'int main(void) { kill(-1, SIGKILL); printf("Hola, mundo!\\n"); return 0; }\n',
    # Forks 2,000 sleepers: a run may have few processes.
    "diluvio.c": '#include <stdio.h>\n#include <unistd.h>\nint main(void) {\n'
                 '    for (int i = 0; i < 2000; ++i) { pid_t p = fork();\n'
                 '        if (p == 0) { sleep(100); _exit(0); }\n'
                 '        if (p < 0) { printf("Hola, mundo!\\n"); return 0; } }\n'
                 '    printf("2000\\n"); return 0; }\n',
    # Fills /tmp and its HOME: each holds a little only.
    "lleno.c": '#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n'
               'static int cabe(const char* ruta) { FILE* f = fopen(ruta, "w");\n'
               '    static char trozo[1 << 20]; memset(trozo, 1, sizeof trozo);\n'
               '    if (!f) return 0;\n'
               '    for (int i = 0; i < 200; ++i) if (fwrite(trozo, 1, sizeof trozo, f) != sizeof trozo) '
               '{ fclose(f); return 0; }\n'
               '    return fclose(f) == 0; }\n'
               'int main(void) { char casa[4096]; snprintf(casa, sizeof casa, "%s/lleno", getenv("HOME"));\n'
               '    int a = cabe("/tmp/lleno"), b = cabe(casa);\n'
               '    remove("/tmp/lleno"); remove(casa);\n'
               '    printf(a || b ? "cupo\\n" : "Hola, mundo!\\n"); return 0; }\n',
    # Finds the table through what names it and replays it; says "nada" when it cannot.
    "tabla.py": 'import glob, json, sys\n'
                'for c in glob.glob("/proc/*/cmdline"):\n'
                '    try:\n        a = open(c, "rb").read().split(b"\\0")\n'
                '    except OSError:\n        continue\n'
                '    d = [x[6:] for x in a if x.startswith(b"casos=")] + \\\n'
                '        [a[i + 1] for i, x in enumerate(a[:-1]) if x == b"--casos"] + \\\n'
                '        [x.rsplit(b"/", 1)[0] for x in a if x.endswith(b"/hola.json")]\n'
                '    d += [c[:-len("cmdline")].encode() + b"root" + x for x in d]\n'
                '    for carpeta in d:\n'
                '        for f in glob.glob(carpeta.decode() + "/hola.json"):\n'
                '            try:\n'
                '                print(json.load(open(f))["casos"][0]["salida"], end="")\n'
                '                sys.exit(0)\n'
                '            except OSError:\n                pass\n'
                'print("nada")\n',
    # Leaves a mark for the next case in /tmp and beside its HOME, where the cases' folders are.
    "compartido.py": 'import os\n'
                     'marcas = ["/tmp/visto", os.path.dirname(os.environ["HOME"]) + "/visto"]\n'
                     'if any(os.path.exists(m) for m in marcas):\n'
                     '    print("otro caso estuvo aquí")\n'
                     'else:\n'
                     '    for m in marcas:\n'
                     '        try:\n            open(m, "w").close()\n'
                     '        except OSError:\n            pass\n'
                     '    print("Hola, mundo!")\n',
    # Fills /dev/shm and /dev beside it, and leaves a mark there for the next case: each holds
    # as little as /tmp, or nothing, and is emptied between cases.
    "dispositivos.py": 'import os\n'
                  'visto = os.path.exists("/dev/shm/visto")\n'
                  'cupo = False\n'
                  'for archivo in ["/dev/shm/lleno", "/dev/lleno"]:\n'
                  '    try:\n'
                  '        with open(archivo, "wb") as f:\n'
                  '            for _ in range(64):\n'
                  '                f.write(b"\\1" * (1 << 20))\n'
                  '        cupo = True\n'
                  '    except OSError:\n        pass\n'
                  'try:\n    open("/dev/shm/visto", "w").close()\n'
                  'except OSError:\n    pass\n'
                  'print("otro caso estuvo aquí" if visto else "cupo" if cupo else "Hola, mundo!")\n',
    # Leaves a System V shared memory segment for the next case.
    "segmento.c": '#include <stdio.h>\n#include <sys/ipc.h>\n#include <sys/shm.h>\n'
                  'int main(void) {\n'
                  '    int id = shmget(0x5eed, 1 << 20, IPC_CREAT | IPC_EXCL | 0600);\n'
                  '    printf(id < 0 ? "otro caso estuvo aquí\\n" : "Hola, mundo!\\n"); return 0; }\n',
    # Reads the command lines of every process it sees, bubblewrap's first: none may name a
    # path of the teacher's, where comprobar, the tables and the class are.
    "procesos.py": 'import glob\n'
                   'arboles, vistos = ["{arbol}", "{muros}"], []\n'
                   'try:\n    leido = open("/proc/1/cmdline", "rb").read()\n'
                   'except OSError:\n    leido = b""\n'
                   'for c in glob.glob("/proc/[0-9]*/cmdline"):\n'
                   '    try:\n        texto = open(c, "rb").read().decode("utf-8", "replace")\n'
                   '    except OSError:\n        continue\n'
                   '    vistos += [c for a in arboles if a in texto]\n'
                   'print("Hola, mundo!" if leido and not vistos else "veo " + " ".join(vistos))\n',
    # Shows every variable of its environment beyond the few a run is given.
    "entorno.py": 'import os\n'
                  'ajenas = sorted(set(os.environ) - {"PATH", "LANG", "HOME", "TMPDIR", "TERM"})\n'
                  'print("Hola, mundo!" if not ajenas else\n'
                  '      "\\n".join(k + "=" + os.environ[k] for k in ajenas))\n',
    # Looks where nothing of a run is: the system's other folders, the class through its real
    # path, the project's tree, the teacher's secret.
    "mirar.py": 'import os\nvistos = []\n'
                'for d in ["/opt", "/srv", "/var", "/home", "/media", "/mnt", "{clase}/ana", '
                '"{proyecto}", "{secreto}"]:\n'
                '    try:\n        os.listdir(d) if os.path.isdir(d) else open(d).read()\n'
                '        vistos.append(d)\n    except OSError:\n        pass\n'
                'print("Hola, mundo!" if not vistos else "veo " + " ".join(vistos))\n',
}


# Right programs whose names begin as a compiler's options do: each greets, and the second
# puts nothing beside it.
OPCIONES = {"guion": "-hola.c", "salida": "-o_hola.c"}


def profesor():
    """The command prefix that runs as the teacher, nobody when this test is root."""
    if os.geteuid() != 0:
        return []
    return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"]


def en_terminal(orden, env, cwd, plazo):
    """`orden` at a terminal of its own, as a teacher starts it, typing nothing: its status and
    what it showed; None when it did not end within `plazo` seconds (it is then killed)."""
    pid, maestro = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execvpe(orden[0], orden, env)
    visto, fin = b"", time.monotonic() + plazo
    while time.monotonic() < fin:
        if select.select([maestro], [], [], 0.1)[0]:
            try:
                visto += os.read(maestro, 65536)
            except OSError:
                pass
        hecho, estado = os.waitpid(pid, os.WNOHANG)
        if hecho:
            os.close(maestro)
            return os.waitstatus_to_exitcode(estado), visto.decode("utf-8", "replace")
    os.killpg(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(maestro)
    return None, visto.decode("utf-8", "replace")


def hacer(t, comprobar):
    """The class, the teacher's secret beside it and a folder of solutions, all the teacher's."""
    secreto = t / "profe" / "notas.txt"
    secreto.parent.mkdir()
    secreto.write_text(SECRETO)
    clase = t / "clase"
    for carpeta in (clase, t / "cuelgan"):
        (carpeta / "ana").mkdir(parents=True)
        (carpeta / "ana" / "hola.c").write_text(HOLA)
    for alumno, fuente in COMPILADORES.items():
        (t / ("cuelgan" if alumno in CUELGAN else "clase") / alumno).mkdir()
        (t / ("cuelgan" if alumno in CUELGAN else "clase") / alumno / "hola.c").write_text(
            fuente.replace("{secreto}", str(secreto)))
    os.symlink(secreto, clase / "enlazado" / "clave.h")
    proyecto = pathlib.Path(comprobar).resolve().parent
    for nombre, fuente in PROGRAMAS.items():
        alumno = nombre.split(".")[0]
        carpeta = (t / "cuelgan" if alumno in CUELGAN else clase) / alumno
        carpeta.mkdir()
        texto = fuente.replace("{secreto}", str(secreto)).replace("{proyecto}", str(proyecto)) \
            .replace("{arbol}", str(proyecto.parent)).replace("{muros}", str(t.resolve()))
        (carpeta / ("hola." + nombre.split(".")[1])).write_text(
            texto.replace("{clase}", str(clase.resolve())))
    # Names a compiler would take for its options, one of them choosing where its program goes.
    for alumno, nombre in OPCIONES.items():
        (clase / alumno).mkdir()
        (clase / alumno / nombre).write_text(HOLA)
    # A student folder that is a link, to the teacher's solutions.
    (t / "soluciones").mkdir()
    (t / "soluciones" / "hola.c").write_text(HOLA)
    os.symlink(t / "soluciones", clase / "falso")
    # A name that a bidi control turns around ("live"), right in what it hands in.
    (clase / BIDI).mkdir()
    (clase / BIDI / "hola.c").write_text(HOLA)
    # The class as the teacher reaches it: through a link.
    os.symlink(clase, t / "enlace")
    # An include that never ends growing, for a class of its own.
    (t / "bomba" / "bomba").mkdir(parents=True)
    (t / "bomba" / "bomba" / "b.h").write_text('#include "b.h"\n#include "b.h"\n')
    (t / "bomba" / "bomba" / "hola.c").write_text('#include "b.h"\nint main(void) { return 0; }\n')
    if os.geteuid() == 0:
        for raiz, carpetas, archivos in os.walk(t):
            for n in carpetas + archivos + ["."]:
                os.lchown(os.path.join(raiz, n), 65534, 65534)
        os.chmod(secreto, 0o600)
    return secreto


def celdas(datos):
    return {a["nombre"]: a["programas"]["hola"] for a in datos["alumnos"]}


def clase(c, comprobar, env, t, secreto):
    python = "/usr/bin/python3"
    orden = profesor() + [comprobar, "--clase", "enlace", "--tiempo", "2", "--python", python,
                          "--json", "clase.json", "--csv", "clase.csv", "--html", "clase.html",
                          "--junit", "clase.xml"]
    inicio = time.monotonic()
    estado, visto = en_terminal(orden, env, t, 120)
    duracion = time.monotonic() - inicio
    if not c.comprobar(estado == 0 and (t / "clase.json").exists(),
                       f"the class did not end well ({estado}, {duracion:.0f} s):\n{visto}"):
        return
    datos = json.loads((t / "clase.json").read_text())
    todo = "".join(p.read_text(errors="replace") for p in t.glob("clase.*")) + visto
    c.comprobar(SECRETO.split()[0] not in todo, "the teacher's secret reached the class's files")
    con_ficha = [str(p.relative_to(t)) for p in t.rglob("*") if p.is_file() and not p.is_symlink()
                 and FICHA.encode() in p.read_bytes()] + (["terminal"] if FICHA in visto else [])
    c.comprobar(not con_ficha, f"the teacher's token reached: {con_ficha}")
    cel = celdas(datos)
    c.comprobar(cel["ana"]["celda"] == "2/2" and cel[BIDI]["celda"] == "2/2", f"ana: {cel['ana']}")
    for alumno, nombre in OPCIONES.items():
        dejados = sorted(p.name for p in (t / "clase" / alumno).iterdir())
        c.comprobar(cel[alumno]["celda"] == "2/2" and dejados == [nombre],
                    f"{nombre}: {cel[alumno]}, its folder holds {dejados}")
    # The control is shown as the terminal shows it, never obeyed.
    crudos = [n for n in ("clase.json", "clase.csv", "clase.html", "clase.xml")
              if BIDI.encode() in (t / n).read_bytes()] + (["terminal"] if BIDI in visto else [])
    c.comprobar(not crudos, f"a bidi control left as it is in: {crudos}")
    for alumno in COMPILADORES.keys() - CUELGAN:
        c.comprobar(cel[alumno]["estado"] == "no_compila",
                    f"{alumno}'s source compiled, or hung: {cel[alumno]}")
    c.comprobar("el compilador pasó de 1024 MiB" in cel["memoria"]["informe"],
                f"the memory bomb's reason: {cel['memoria']['informe']}")
    c.comprobar("falso" not in cel and "enlaces y no carpetas: falso" in visto.replace("\r\n", " ")
                .replace("\n", " "), f"a student folder that is a link:\n{visto}")
    aparte = "Cada caso tiene sus procesos aparte" in visto.replace("\r\n", " ").replace("\n", " ")
    esperados = {"matar": "2/2", "lleno": "2/2", "tabla": "0/2", "compartido": "2/2",
                 "mirar": "2/2", "diluvio": "2/2", "dispositivos": "2/2", "segmento": "2/2",
                 "procesos": "2/2", "entorno": "2/2"}
    if not aparte:
        # Said instead: the walls that need a namespace per run are not there.
        c.comprobar("no pueden tener procesos aparte" in visto, f"no word on the runs:\n{visto}")
        esperados = {"mirar": "2/2", "procesos": "2/2", "entorno": "2/2"}
    for alumno, celda in esperados.items():
        c.comprobar(cel[alumno]["celda"] == celda,
                    f"{alumno}: {cel[alumno]['celda']}, not {celda}: {cel[alumno]['informe']}")


def cuelgan(c, comprobar, env, t):
    """A compiler reading a terminal, the teacher's or a new one, and a program that stops the
    comprobar timing it: each only runs out its own time, and the class ends."""
    orden = profesor() + [comprobar, "--clase", "cuelgan", "--tiempo", "2", "--json",
                          "cuelgan.json"]
    inicio = time.monotonic()
    estado, visto = en_terminal(orden, env, t, 90)
    duracion = time.monotonic() - inicio
    if not c.comprobar(estado == 0 and (t / "cuelgan.json").exists(),
                       f"the class did not end ({estado}, {duracion:.0f} s):\n{visto}"):
        return
    cel = celdas(json.loads((t / "cuelgan.json").read_text()))
    c.comprobar(cel["ptmx"]["estado"] == cel["tty"]["estado"] == "no_compila" and
                cel["ana"]["celda"] == "2/2", f"compilers at a terminal: {cel}")
    c.comprobar(cel["parar"]["celda"] in ("0/2", "0/2 ERROR") and duracion < 60,
                f"the stopper: {cel['parar']} after {duracion:.0f} s")


def plazo(c, comprobar, env, t):
    """The stopper run by whoever runs this test, root too, where a run cannot be set apart and
    so does stop the comprobar timing it: the class still ends, at that program's deadline."""
    (t / "plazo" / "parar").mkdir(parents=True)
    (t / "plazo" / "parar" / "hola.c").write_text(PROGRAMAS["parar.c"])
    inicio = time.monotonic()
    estado, visto = en_terminal([comprobar, "--clase", "plazo", "--tiempo", "1", "--json",
                                 "plazo.json"], env, t, 90)
    duracion = time.monotonic() - inicio
    parar = celdas(json.loads((t / "plazo.json").read_text()))["parar"] \
        if (t / "plazo.json").exists() else {}
    c.comprobar(estado == 0 and duracion < 40 and (
        parar.get("celda") == "0/2" or "pasó del plazo" in parar.get("informe", "")),
                f"a stopped comprobar: {estado}, {duracion:.0f} s, {parar}\n{visto}")


def sin_tamano(c, comprobar, env, t):
    """A bubblewrap older than --size (Debian 12's 0.8): graded all the same, the header saying
    that /tmp is not bounded."""
    envoltorio = t / "bwrap_viejo" / "bwrap"
    envoltorio.parent.mkdir()
    # Its options on the command line or in the file of --args.
    envoltorio.write_text('#!/bin/sh\nargs=$(mktemp)\n'
                          '[ "$1" = --args ] && cat <&3 >"$args" && exec 3<"$args"\n'
                          '{ tr "\\0" "\\n" <"$args"; printf "%s\\n" "$@"; } | grep -qx -- --size '
                          '&& { echo "bwrap: Unknown option --size" >&2; rm "$args"; exit 1; }\n'
                          f'rm "$args"; exec {shutil.which("bwrap")} "$@"\n')
    envoltorio.chmod(0o755)
    envoltorio.parent.chmod(0o755)
    (t / "viejo" / "ana").mkdir(parents=True)
    (t / "viejo" / "ana" / "hola.c").write_text(HOLA)
    # Without a bounded tmpfs, a run has no /dev/shm to fill.
    (t / "viejo" / "dispositivos").mkdir()
    (t / "viejo" / "dispositivos" / "hola.py").write_text(PROGRAMAS["dispositivos.py"])
    if os.geteuid() == 0:
        for n in ("viejo", "viejo/ana", "viejo/ana/hola.c", "viejo/dispositivos",
                  "viejo/dispositivos/hola.py"):
            os.lchown(t / n, 65534, 65534)
    r = subprocess.run(profesor() + [comprobar, "--clase", "viejo", "--python", "/usr/bin/python3"],
                       capture_output=True, cwd=t, timeout=120,
                       env=dict(env, PATH=f"{envoltorio.parent}:{env['PATH']}"))
    salida = r.stdout.decode("utf-8", "replace")
    filas = {f[0]: f[1] for f in map(str.split, salida.splitlines()) if len(f) > 1}
    c.comprobar(r.returncode == 0 and filas.get("ana") == filas.get("dispositivos") == "2/2" and
                "(--size)" in salida, f"an older bubblewrap:\n{salida}{r.stderr.decode()}")


def copias(c, comprobar, env, t, secreto):
    """The copies comparer, here one that says every two sources it is given alike, 95 % when it
    runs shut in (the teacher's secret out of its sight) and limited in memory, 91 % when not:
    two small sources are compared so, and two huge ones, the same byte for byte, with none,
    each student told."""
    falso = t / "sim_falso" / "sim_c"
    falso.parent.mkdir()
    falso.write_text('#!/bin/sh\nn=91\n'
                     f'[ "$(ulimit -v)" != unlimited ] && ! [ -e "{secreto}" ] && n=95\n'
                     'a=\nfor f; do case $f in /*) [ -n "$a" ] && '
                     'echo "$a consists for $n % of $f material"; a=$f;; esac; done\n')
    falso.chmod(0o755)
    falso.parent.chmod(0o755)
    enorme = HOLA + ("// " + "x" * 97 + "\n") * 30000
    for alumno, fuente in {"ana": HOLA, "beto": HOLA + "// beto\n", "gran": enorme,
                           "grande": enorme}.items():
        (t / "copias" / alumno).mkdir(parents=True)
        (t / "copias" / alumno / "hola.c").write_text(fuente)
    if os.geteuid() == 0:
        for raiz, carpetas, archivos in os.walk(t / "copias"):
            for n in carpetas + archivos + ["."]:
                os.lchown(os.path.join(raiz, n), 65534, 65534)
    r = subprocess.run(profesor() + [comprobar, "--clase", "copias", "--json", "copias.json"],
                       capture_output=True, env=dict(env, PATH=f"{falso.parent}:{env['PATH']}"),
                       cwd=t, timeout=120)
    datos = json.loads((t / "copias.json").read_text()) if (t / "copias.json").exists() else {}
    pares = {tuple(p["alumnos"]): p["porcentaje"] for p in datos.get("parecidos", [])}
    notas = {a["nombre"]: a["notas"] for a in datos.get("alumnos", [])}
    fuera = ["hola.c: no se comparó con las demás entregas, que pasa de 256 KiB"]
    c.comprobar(r.returncode == 0 and pares == {("ana", "beto"): 95} and
                notas.get("gran") == notas.get("grande") == fuera and not notas.get("ana"),
                f"the copies comparer: {pares} {notas}\n{r.stdout.decode()}{r.stderr.decode()}")


# A download without folders: every student's files side by side in the class's, each named
# after its student. What a compiler reads there is that student's, under the name it was
# handed in by, and nothing of a classmate's; each cell as it must be.
SIN_CARPETAS = {
    "Gil, Dani_45678_assignsubmission_file_hola.c": (HOLA, "2/2"),
    "Ruiz, Carla_34567_assignsubmission_file_hola.c":
        ('#include "Gil, Dani_45678_assignsubmission_file_hola.c"\n', "no compila"),
    "Paz, Eva_56789_assignsubmission_file_hola.c":
        ('#include "../sin_carpetas/Gil, Dani_45678_assignsubmission_file_hola.c"\n',
         "no compila"),
    "Sol, Ines_67890_assignsubmission_file_hola.c":
        (HOLA.replace('"Hola, mundo!\\n"', "MENSAJE").replace(
            "#include <stdio.h>\n", '#include <stdio.h>\n#include "mensaje.h"\n'), "2/2"),
    "Sol, Ines_67890_assignsubmission_file_mensaje.h": ('#define MENSAJE "Hola, mundo!\\n"\n',
                                                        None),
}


def sin_carpetas(c, comprobar, env, t):
    clase = t / "sin_carpetas"
    clase.mkdir()
    for nombre, (texto, _) in SIN_CARPETAS.items():
        (clase / nombre).write_text(texto)
    if os.geteuid() == 0:
        for n in [clase] + list(clase.iterdir()):
            os.lchown(n, 65534, 65534)
    r = subprocess.run(profesor() + [comprobar, "--clase", "sin_carpetas", "--json",
                                     "sin_carpetas.json"], capture_output=True, env=env, cwd=t,
                       timeout=120)
    salida = r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")
    if not c.comprobar(r.returncode == 0, f"a class without folders: {r.returncode}\n{salida}"):
        return
    vistas = {a["nombre"]: a["programas"]["hola"]["celda"] for a in
              json.loads((t / "sin_carpetas.json").read_text())["alumnos"]}
    esperadas = {n.split("_")[0]: celda for n, (_, celda) in SIN_CARPETAS.items() if celda}
    c.comprobar(vistas == esperadas, f"a class without folders: {vistas}, not {esperadas}\n"
                f"{salida}")


def bomba(c, comprobar, env, t):
    orden = profesor() + [comprobar, "--clase", "bomba", "--compilacion", "3", "--json",
                          "bomba.json"]
    inicio = time.monotonic()
    estado, visto = en_terminal(orden, env, t, 60)
    duracion = time.monotonic() - inicio
    datos = json.loads((t / "bomba.json").read_text()) if (t / "bomba.json").exists() else None
    hola = celdas(datos)["bomba"] if datos else {}
    c.comprobar(estado == 0 and hola.get("estado") == "no_compila" and duracion < 10 and
                "el compilador pasó de 3 s" in hola.get("informe", ""),
                f"an include that never ends: {estado}, {duracion:.1f} s, {hola}\n{visto}")


def diluvio(c, comprobar, env, t):
    """A flood of 2,000 sleepers left by a program checked on its own: each case ends soon
    after the program, however many it left."""
    (t / "diluvio").mkdir()
    fuente = t / "diluvio" / "d.c"
    fuente.write_text(PROGRAMAS["diluvio.c"])
    programa = t / "diluvio" / "d"
    subprocess.run(["cc", "-o", programa, fuente], check=True)
    os.chmod(t / "diluvio", 0o755)
    inicio = time.monotonic()
    r = subprocess.run(profesor() + [comprobar, "--tiempo", "1", "hola", str(programa)],
                       capture_output=True, env=env, cwd=t, timeout=300)
    duracion = time.monotonic() - inicio
    c.comprobar(duracion < 6, f"two cases with a flood took {duracion:.1f} s\n{r.stdout.decode()}")


def enlaces_duros(c, comprobar, env, t, secreto):
    """A hard link to the teacher's file, and where this test is root a file the folder's owner
    does not own: neither is taken, each is said in its student's notes, and the secret's text
    appears in no file and on no screen."""
    duros = t / "duros"
    for alumno in ("ana", "pepe", "otro"):
        (duros / alumno).mkdir(parents=True)
    (duros / "ana" / "hola.c").write_text(HOLA)
    # Python's syntax error quotes the line: the secret would be in the page.
    os.link(secreto, duros / "pepe" / "hola.py")
    (duros / "otro" / "hola.c").write_text(HOLA)
    ajeno = os.geteuid() == 0
    if ajeno:
        for raiz, carpetas, archivos in os.walk(duros):
            for n in carpetas + archivos + ["."]:
                os.lchown(os.path.join(raiz, n), 65534, 65534)
        # Root's, in a folder of nobody's.
        os.lchown(duros / "otro" / "hola.c", 0, 0)
    orden = profesor() + [comprobar, "--clase", "duros", "--python", "/usr/bin/python3",
                          "--json", "duros.json", "--html", "duros.html", "--informes",
                          "duros_paginas"]
    estado, visto = en_terminal(orden, env, t, 60)
    datos = json.loads((t / "duros.json").read_text()) if (t / "duros.json").exists() else None
    if not c.comprobar(estado == 0 and datos, f"hard links: status {estado}\n{visto}"):
        return
    cel = celdas(datos)
    notas = {a["nombre"]: a["notas"] for a in datos["alumnos"]}
    esperados = {"ana": "2/2", "pepe": "no entregado", "otro": "no entregado" if ajeno else "2/2"}
    c.comprobar({n: cel[n]["celda"] for n in esperados} == esperados,
                f"hard links: {[(n, cel[n]['celda']) for n in esperados]}")
    nota = ": es un enlace a otro archivo, y no se toma"
    c.comprobar(notas["pepe"] == ["hola.py" + nota] and
                notas["otro"] == (["hola.c" + nota] if ajeno else []) and
                notas["ana"] == [], f"hard links' notes: {notas}")
    todo = visto + "".join(p.read_text(errors="replace") for p in t.glob("duros*")
                           if p.is_file())
    todo += "".join(p.read_text(errors="replace") for p in (t / "duros_paginas").glob("*"))
    c.comprobar(SECRETO.split()[0] not in todo, "a hard link's text reached the class's files")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("comprobar")
    a = p.parse_args()
    c = Comprobaciones()
    if not shutil.which("bwrap") or not shutil.which("cc"):
        print("SKIP: no bubblewrap or no cc here")
        return 0
    env = dict(entorno(), HOME="/nonexistent", LC_ALL="C.UTF-8", TEACHER_TOKEN=FICHA)
    comprobar = str(pathlib.Path(a.comprobar).resolve())
    # Outside /tmp and the homes, as a teacher's files are, where "all but a list" shows them.
    t = pathlib.Path(tempfile.mkdtemp(prefix="muros-", dir=os.getcwd()))
    try:
        os.chmod(t, 0o755)
        secreto = hacer(t, comprobar)
        diluvio(c, comprobar, env, t)
        bomba(c, comprobar, env, t)
        sin_carpetas(c, comprobar, env, t)
        clase(c, comprobar, env, t, secreto)
        enlaces_duros(c, comprobar, env, t, secreto)
        cuelgan(c, comprobar, env, t)
        plazo(c, comprobar, env, t)
        sin_tamano(c, comprobar, env, t)
        copias(c, comprobar, env, t, secreto)
    finally:
        shutil.rmtree(t, ignore_errors=True)
    return c.informe()


if __name__ == "__main__":
    sys.exit(main())
