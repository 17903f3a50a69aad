#!/usr/bin/env python3
"""The programs typed at a real terminal (for the Windows build, the console Wine gives it on
a terminal): what the screen shows, what the program gets, and what is left for whoever reads
the terminal after it. Expected dialogues come from the same case tables as the transcripts.

    tecleado.py [--emulador CMD] PRUEBA nombre=ruta...
"""

import argparse
import base64
import hashlib
import os
import pathlib
import signal
import sys
import tempfile
import termios
import time

from ejecucion import (PLAZO, TOPE, a_bytes, cargar, correr, en_el_sistema, entorno, informe,
                       tabla)
from pantalla import GUION, Pantalla, esperar_archivo

AQUI = pathlib.Path(__file__).resolve().parent

# Made by the Linux login_clave from a pipe:
#   printf 'peña\npiñata-ñandú\npiñata-ñandú\n' | login_clave
USUARIO, CLAVE = "peña", "piñata-ñandú"
CUENTA = ("usuario = peña\nclave = $pbkdf2-sha256$i=600000$zUmxpkKpHASjR3RvzX/hjw$"
          "JhEjfIskTlTnD8IHNEWITv3m2Q/G86AQtSd9371/X5s\n")

# After the program: what the next reader of the terminal gets, then the pane stays open.
EMULADOR = ""  # how the programs are run: "" or Wine

# Standard output to the file $SALIDA, the rest at the terminal.
GUION_A_ARCHIVO = '"$@" > "$SALIDA"; echo "[fin $?]"; exec sleep 3600'

GUION_RESTO = ('"$@"; echo "[fin $?]"; IFS= read -r resto; echo "[resto ${#resto}:$resto]"; '
               'exec sleep 3600')


# The tests, by name. tests/CMakeLists.txt registers them, and says which runs on which system.
PRUEBAS = {}


def prueba(funcion):
    PRUEBAS[funcion.__name__] = funcion
    return funcion


def caso(programa, nombre):
    casos, _ = cargar(AQUI / "casos" / f"{programa}.py")
    return next(c for c in casos if c.nombre == nombre)


def como_se_ve(salida, tecleado):
    """The screen of a dialogue: `salida` as a UTF-8 terminal shows it (each ill-formed part as
    U+FFFD), each typed line shown after the prompt "> " that asked for it."""
    texto = salida.decode("utf-8", "replace")
    partes = texto.split("> ")
    lineas = tecleado.split("\n")[:-1]
    visto = partes[0]
    for i, parte in enumerate(partes[1:]):
        visto += "> " + (lineas[i] + "\n" if i < len(lineas) else "") + parte
    return "\n".join(linea.rstrip() for linea in visto.split("\n")).rstrip("\n")


def preguntas(pantalla):
    """How many prompts "> " the screen shows, when it ends with one; else 0."""
    lineas = pantalla.split("\n")
    return sum(linea.startswith(">") for linea in lineas) if lineas[-1] == ">" else 0


def antes_del_fin(pantalla):
    return pantalla[:pantalla.index("[fin ")].rstrip("\n")


def comprobar(bien, que):
    if not bien:
        raise AssertionError(que)


def dialogo_en_pantalla(programas, orden, programa, nombre):
    """A case typed line by line, each after its prompt: the screen is the case's dialogue."""
    c = caso(programa, nombre)
    tecleado = a_bytes(c.entrada).decode("utf-8")
    with Pantalla(orden(programas[programa])) as p:
        for i, linea in enumerate(tecleado.split("\n")[:-1]):
            p.esperar(lambda pantalla, n=i + 1: preguntas(pantalla) >= n,
                      descripcion=f"prompt {i + 1} at the end")
            p.teclear(linea + "\n")
        comprobar(p.fin() == c.estado, f"exit status, expected {c.estado}")
        visto, esperado = antes_del_fin(p.ver()), como_se_ve(a_bytes(c.salida), tecleado)
        comprobar(visto == esperado, f"the screen shows\n{visto}\ninstead of\n{esperado}")


@prueba
def narrador_en_pantalla(programas, orden, _):
    dialogo_en_pantalla(programas, orden, "narrador", "acentos")


@prueba
def espaciado_en_pantalla(programas, orden, _):
    dialogo_en_pantalla(programas, orden, "espaciado", "cancion")


@prueba
def espaciado_a_archivo(programas, orden, windows):
    """Typed at the terminal, written to a file: the bytes of the transcript case."""
    c = caso("espaciado", "cancion")
    esperado = en_el_sistema(a_bytes(c.salida), windows)
    with tempfile.TemporaryDirectory() as carpeta:
        salida = pathlib.Path(carpeta) / "salida"
        guion = GUION_A_ARCHIVO
        if windows:
            # Wine takes the terminal over (raw, Enter read as CR) only once the program writes
            # to its console; this one writes only to the file, so the terminal must pass CR.
            guion = "stty -icrnl; " + guion
        with Pantalla(orden(programas["espaciado"]), guion,
                      dict(os.environ, SALIDA=str(salida))) as p:
            esperar_archivo(salida, b"> ")
            p.teclear(a_bytes(c.entrada).decode("utf-8"))
            comprobar(p.fin() == 0, "exit status")
        datos = salida.read_bytes()
        comprobar(datos == esperado, f"the file holds {datos!r}, not {esperado!r}")


@prueba
def login_con_enie(programas, orden, _):
    """A password outside ASCII typed at the terminal matches settings made from a pipe."""
    with tempfile.TemporaryDirectory() as carpeta:
        ajustes = pathlib.Path(carpeta) / "login.conf"
        ajustes.write_text(CUENTA, encoding="utf-8")
        with Pantalla(orden(programas["login"]), entorno=dict(os.environ,
                                                             LOGIN_CONFIG=str(ajustes))) as p:
            p.esperar_pregunta("[+] Ingrese su nombre de usuario: ")
            p.teclear(USUARIO + "\n")
            p.esperar_pregunta("[+] Ingrese su contraseña: ")
            p.teclear(CLAVE + "\n")
            comprobar(p.fin() == 0, f"login refused the account:\n{p.ver()}")
            pantalla = p.ver()
        comprobar(f"[*] Bienvenido, {USUARIO}." in pantalla, f"no welcome:\n{pantalla}")
        comprobar(CLAVE not in pantalla, f"the password shows:\n{pantalla}")


@prueba
def login_clave_con_enie(programas, orden, windows):
    """Settings made at the terminal hold the UTF-8 of what was typed, and login takes them."""
    with tempfile.TemporaryDirectory() as carpeta:
        ajustes = pathlib.Path(carpeta) / "login.conf"
        with Pantalla(orden(programas["login_clave"]), GUION_A_ARCHIVO,
                      dict(os.environ, SALIDA=str(ajustes))) as p:
            for pregunta in ("[+] Nombre de usuario: ", "[+] Contraseña: ",
                             "[+] Repite la contraseña: "):
                p.esperar_pregunta(pregunta)
                p.teclear((USUARIO if "usuario" in pregunta else CLAVE) + "\n")
            comprobar(p.fin() == 0, f"login_clave failed:\n{p.ver()}")
            comprobar(CLAVE not in p.ver(), f"the password shows:\n{p.ver()}")
        texto = ajustes.read_bytes().decode("utf-8")
        lineas = dict(linea.split(" = ", 1) for linea in texto.splitlines())
        comprobar(lineas.get("usuario") == USUARIO, f"user name line: {texto!r}")
        _, nombre, iteraciones, sal, hash_ = lineas["clave"].split("$")
        relleno = lambda b: base64.b64decode(b + "=" * (-len(b) % 4))  # noqa: E731
        calculado = hashlib.pbkdf2_hmac("sha256", CLAVE.encode("utf-8"), relleno(sal),
                                        int(iteraciones.removeprefix("i=")))
        comprobar(nombre == "pbkdf2-sha256" and calculado == relleno(hash_),
                  f"the hash is not that of the UTF-8 password: {texto!r}")
        entrada = en_el_sistema(f"{USUARIO}\n{CLAVE}\n".encode(), windows)
        r = correr(orden(programas["login"]), EMULADOR, input=entrada, capture_output=True,
                   env=dict(entorno(), LOGIN_CONFIG=str(ajustes)), timeout=TOPE)
        comprobar(r.returncode == 0, f"login from a pipe refused the settings: {r.stdout!r}")


def comprobar_resto(pantalla):
    resto = pantalla[pantalla.index("[resto "):]
    comprobar(resto.startswith("[resto 7:despues]"), f"left for the next reader: {resto[:80]}…")


@prueba
def linea_larga(programas, orden, _):
    """A line far longer than the program reads: the rest does not reach the next reader."""
    with Pantalla(orden(programas["espaciado"]), GUION_RESTO) as p:
        p.esperar_pregunta("> ")
        p.teclear("x" * 2000 + "\n")
        comprobar(p.fin() == 0, "exit status")
        p.teclear("despues\n")
        comprobar_resto(p.esperar("[resto "))


@prueba
def senal(programas, orden, _):
    """Ended by a signal while a line is half typed: that half does not reach the next reader."""
    con_pid = ["sh", "-c", 'echo "[pid $$]"; exec "$0" "$@"'] + orden(programas["espaciado"])
    with Pantalla(con_pid, GUION_RESTO) as p:
        pantalla = p.esperar_pregunta("> ")
        pid = int(pantalla.split("[pid ")[1].split("]")[0])
        p.teclear("abc")
        p.esperar("> abc")
        os.kill(pid, signal.SIGTERM)
        comprobar(p.fin() == 128 + signal.SIGTERM, "not ended by the signal")
        p.teclear("despues\n")
        comprobar_resto(p.esperar("[resto "))


# The login table's throwaway account, at 1000 iterations, and its password.
LOGIN = tabla("login")
CUENTA_RAPIDA = LOGIN.CUENTA
# Each program with what is typed before the hidden answers, and those answers.
DETENIBLES = {
    "login": ([("[+] Ingrese su nombre de usuario: ", "ejemplo1")],
              [("[+] Ingrese su contraseña: ", LOGIN.PRUEBA["clave"])],
              "[*] Bienvenido, ejemplo1."),
    "login_clave": ([("[+] Nombre de usuario: ", "alumno7")],
                    [("[+] Contraseña: ", "tortilla"), ("[+] Repite la contraseña: ", "tortilla")],
                    "usuario = alumno7"),
}


def eco(terminal):
    with open(terminal, "rb", buffering=0) as t:
        return termios.tcgetattr(t.fileno())[3] & termios.ECHO != 0


def esperar_eco(terminal, encendido, que):
    limite = time.monotonic() + PLAZO
    while eco(terminal) != encendido:
        comprobar(time.monotonic() < limite, que)
        time.sleep(0.05)


@prueba
def detenido(programas, orden, _):
    """Ctrl-Z at a hidden prompt and fg, under a shell that puts its own terminal mode back
    (bash) and one that does not (dash): while stopped, the shell's terminal echoes; continued,
    the password typed is not shown."""
    with tempfile.TemporaryDirectory() as carpeta:
        ajustes = pathlib.Path(carpeta) / "login.conf"
        ajustes.write_text(CUENTA_RAPIDA)
        env = dict(os.environ, LOGIN_CONFIG=str(ajustes), PS1="$ ")
        for shell in (["bash", "--norc", "--noprofile", "-i"], ["dash", "-i"]):
            for nombre, (vistas, ocultas, final) in DETENIBLES.items():
                que = f"{nombre} under {shell[0]}"
                with Pantalla(shell, 'exec "$@"', env) as p:
                    terminal = p.terminal()
                    p.esperar_pregunta("$ ")
                    p.teclear(" ".join(orden(programas[nombre])) + "\n")
                    for pregunta, respuesta in vistas:
                        p.esperar_pregunta(pregunta)
                        p.teclear(respuesta + "\n")
                    for i, (pregunta, respuesta) in enumerate(ocultas):
                        p.esperar_pregunta(pregunta)
                        if i == 0:
                            esperar_eco(terminal, False, f"{que}: echo on at {pregunta!r}")
                            p.pulsar("C-z")
                            p.esperar("Stopped")
                            p.esperar_pregunta("$ ")
                            p.teclear("echo visto-$((6*7))\n")
                            p.esperar("visto-42")
                            comprobar("$ echo visto-$((6*7))" in p.ver(),
                                      f"{que}: the shell's terminal has no echo while "
                                      f"stopped:\n{p.ver()}")
                            # The shell names the job as it continues it, once done with its own
                            # line editing, which turns echo off meanwhile.
                            programa = orden(programas[nombre])[-1]
                            veces = p.ver().count(programa)
                            p.teclear("fg\n")
                            p.esperar(lambda pantalla, n=veces: pantalla.count(programa) > n,
                                      descripcion=f"{que}: the job named by fg")
                            esperar_eco(terminal, False, f"{que}: echo on after fg")
                        p.teclear(respuesta + "\n")
                    p.esperar(final)
                    p.esperar_pregunta("$ ")
                    p.teclear('echo "[fin $?]"\n')
                    comprobar(p.fin() == 0, f"{que}: exit status:\n{p.ver()}")
                    pantalla = p.ver()
                    comprobar(all(r not in pantalla for _, r in ocultas),
                              f"{que}: the password shows:\n{pantalla}")


@prueba
def historial(programas, orden, windows):
    """Up at the visible prompt after a hidden one brings back what was typed there before, never
    the password: the console's history (Windows) holds no hidden answer. A line can be edited
    at the hidden prompt (Backspace), and Ctrl-C there ends the program with echo back on."""
    with tempfile.TemporaryDirectory() as carpeta:
        ajustes = pathlib.Path(carpeta) / "login.conf"
        ajustes.write_text(CUENTA_RAPIDA)
        env = dict(os.environ, LOGIN_CONFIG=str(ajustes))
        usuario, clave = "[+] Ingrese su nombre de usuario: ", "[+] Ingrese su contraseña: "
        with Pantalla(orden(programas["login"]), entorno=env) as p:
            p.esperar_pregunta(usuario)
            p.teclear("ejemplo1\n")
            p.esperar_pregunta(clave)
            p.teclear("lechuga\n")
            p.esperar(lambda pantalla: pantalla.count(usuario.rstrip()) == 2
                      and pantalla.endswith(usuario.rstrip()), descripcion="the second prompt")
            p.pulsar("Up")
            pantalla = p.esperar(lambda pantalla: pantalla.endswith(usuario + "ejemplo1")
                                 or "lechuga" in pantalla, descripcion="the line brought back")
            comprobar("lechuga" not in pantalla, f"the history holds the password:\n{pantalla}")
            p.teclear("\n")
            p.esperar_pregunta(clave)
            # The account's password with its last letter mistyped, then mended.
            buena = LOGIN.PRUEBA["clave"]
            p.teclear(buena[:-1] + "x")
            p.pulsar("BSpace")
            p.teclear(buena[-1] + "\n")
            comprobar(p.fin() == 0, f"login refused the edited password:\n{p.ver()}")
            pantalla = p.ver()
            comprobar("[*] Bienvenido, ejemplo1." in pantalla and buena[:-1] not in pantalla,
                      f"the edited password:\n{pantalla}")
        # The shell of the pane outlives the Ctrl-C that reaches it through the terminal.
        with Pantalla(orden(programas["login"]), "trap true INT; " + GUION, env) as p:
            p.esperar_pregunta(usuario)
            p.teclear("ejemplo1\n")
            p.esperar_pregunta(clave)
            p.teclear("pat")
            p.pulsar("C-c")
            # Ended, whatever status Wine gives a program ended so.
            p.fin()
            comprobar("pat" not in p.ver().split(clave)[-1], f"the password shows:\n{p.ver()}")


@prueba
def tuberia(programas, orden, _):
    """From a pipe nothing is thrown away: what the program did not take stays in the pipe."""
    entrada = b"y" * 2000 + b"\n" + b"".join(b"linea %d\n" % i for i in range(40000))
    r = correr(["sh", "-c", '"$@" > /dev/null; cat', "sh"] + orden(programas["espaciado"]),
               EMULADOR, input=entrada, capture_output=True, env=entorno(), timeout=TOPE)
    # The program takes at most its C library's buffer; a pipe holds 64 KiB at most.
    comprobar(entrada.endswith(r.stdout) and len(r.stdout) >= len(entrada) - 65536,
              f"{len(r.stdout)} of {len(entrada)} bytes left in the pipe")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("prueba", choices=PRUEBAS)
    p.add_argument("programas", nargs="+", help="nombre=ruta")
    a = p.parse_args()
    global EMULADOR
    EMULADOR = a.emulador
    programas = dict(x.split("=", 1) for x in a.programas)
    emulador = a.emulador.split()
    os.environ.update(entorno(a.emulador))

    def orden(programa):
        return emulador + [os.path.abspath(programa)]

    try:
        PRUEBAS[a.prueba](programas, orden, bool(emulador))
    except AssertionError as e:
        return informe([f"{a.prueba}: {e}"], 1)
    return informe([], 1)


if __name__ == "__main__":
    sys.exit(main())
