#!/usr/bin/env python3
"""login and login_clave at a pseudo-terminal: the password is not echoed, a line end is shown
in its place, the user name is echoed, and the terminal is left as it was found, also when
Ctrl-C or SIGTERM ends the program while it waits for the password.

    terminal_login.py LOGIN LOGIN_CLAVE
"""

import os
import pathlib
import select
import signal
import sys
import tempfile
import termios
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from ejecucion import PLAZO  # noqa: E402

# Throwaway fixture: ejemplo1 / patata, 1000 iterations.
CUENTA = (b"usuario = ejemplo1\nclave = $pbkdf2-sha256$i=1000$EBESExQVFhcYGRobHB0eHw$"
          b"gqOeqjVcZSgfEStxkRFBMvrV+ksituTmxdziuGOv894\n")
USUARIO = "[+] Ingrese su nombre de usuario: ".encode()
CLAVE = "[+] Ingrese su contraseña: ".encode()

fallos = []


def comprobar(bien, que):
    if not bien:
        fallos.append(que)


class Sesion:
    """One run of a program whose standard streams are a new terminal; we keep the terminal's
    own side open as well, so its mode can be read at any time, after the program too."""

    def __init__(self, programa, env):
        self.maestro, self.esclavo = os.openpty()
        modo = termios.tcgetattr(self.esclavo)
        # Flags a careless restore would not bring back, so "as found" means something.
        modo[3] &= ~(termios.ECHOCTL | termios.ECHOKE)
        termios.tcsetattr(self.esclavo, termios.TCSANOW, modo)
        self.antes = termios.tcgetattr(self.esclavo)
        self.visto = b""
        self.pid = os.fork()
        if self.pid == 0:
            os.close(self.maestro)
            os.login_tty(self.esclavo)
            os.execve(programa, [programa], env)

    def modo(self):
        return termios.tcgetattr(self.esclavo)

    def eco(self):
        return self.modo()[3] & termios.ECHO != 0

    def leer(self, espera):
        if select.select([self.maestro], [], [], espera)[0]:
            self.visto += os.read(self.maestro, 4096)

    def esperar(self, texto, veces=1):
        # What is typed once the prompt shows is read, as type-ahead if the program has not
        # reached its read yet; login turns echo off before its password prompt shows.
        limite = time.monotonic() + PLAZO
        while self.visto.count(texto) < veces and time.monotonic() < limite:
            self.leer(0.1)
        comprobar(self.visto.count(texto) >= veces, f"no {texto!r} in {self.visto!r}")

    def escribir(self, datos):
        os.write(self.maestro, datos)

    def terminar(self):
        limite = time.monotonic() + PLAZO
        while time.monotonic() < limite:
            fin, estado = os.waitpid(self.pid, os.WNOHANG)
            if fin:
                break
            self.leer(0.1)
        else:
            os.kill(self.pid, signal.SIGKILL)
            fin, estado = os.waitpid(self.pid, 0)
        self.leer(0.2)
        dejado = self.modo()
        os.close(self.maestro)
        os.close(self.esclavo)
        return estado, dejado


def login_dos_intentos(login, env):
    s = Sesion(login, env)
    s.esperar(USUARIO)
    comprobar(s.eco(), "echo is off for the user name")
    s.escribir(b"ejemplo1\n")
    s.esperar(CLAVE)
    comprobar(not s.eco(), "echo is on for the password")
    s.escribir(b"lechuga\n")
    s.esperar(USUARIO, 2)
    comprobar(s.modo() == s.antes, "the mode is not restored between attempts")
    s.escribir(b"ejemplo1\n")
    s.esperar(CLAVE, 2)
    s.escribir(b"patata\n")
    estado, dejado = s.terminar()
    comprobar(os.waitstatus_to_exitcode(estado) == 0, f"login ended with {estado}")
    comprobar(dejado == s.antes, "login left the terminal changed")
    comprobar(b"lechuga" not in s.visto and b"patata" not in s.visto,
              f"a password was echoed: {s.visto!r}")
    comprobar(s.visto.count(b"ejemplo1\r\n") == 2, "the user name was not echoed")
    comprobar(CLAVE + b"\r\n\r\n[!] ERROR" in s.visto and
              CLAVE + "\r\n[+] Contraseña correcta.\r\n".encode() in s.visto,
              f"no line end after the hidden password: {s.visto!r}")


def login_interrumpido(login, env, interrumpir, senal):
    s = Sesion(login, env)
    s.esperar(USUARIO)
    s.escribir(b"ejemplo1\n")
    s.esperar(CLAVE)
    comprobar(not s.eco(), "echo is on for the password")
    s.escribir(b"pat")
    interrumpir(s)
    estado, dejado = s.terminar()
    comprobar(os.WIFSIGNALED(estado) and os.WTERMSIG(estado) == senal,
              f"login did not end by signal {senal}: {estado}")
    comprobar(dejado == s.antes, f"login left the terminal changed after signal {senal}")


def login_clave(programa, env):
    s = Sesion(programa, env)
    s.esperar(b"usuario: ")
    s.escribir(b"alumno7\n")
    s.esperar("Contraseña: ".encode())
    comprobar(not s.eco(), "login_clave shows the password")
    s.escribir(b"patata\n")
    s.esperar("Repita la contraseña: ".encode())
    comprobar(not s.eco(), "login_clave shows the repeated password")
    s.escribir(b"patata\n")
    estado, dejado = s.terminar()
    comprobar(os.waitstatus_to_exitcode(estado) == 0, f"login_clave ended with {estado}")
    comprobar(dejado == s.antes, "login_clave left the terminal changed")
    comprobar(b"patata" not in s.visto, f"login_clave echoed the password: {s.visto!r}")
    comprobar(b"usuario = alumno7\r\nclave = $pbkdf2-sha256$i=600000$" in s.visto,
              f"no settings lines: {s.visto!r}")


def main(login, programa_clave):
    with tempfile.TemporaryDirectory() as carpeta:
        ajustes = pathlib.Path(carpeta) / "login.conf"
        ajustes.write_bytes(CUENTA)
        env = dict(os.environ, LOGIN_CONFIG=str(ajustes))
        login_dos_intentos(login, env)
        login_interrumpido(login, env, lambda s: s.escribir(b"\x03"), signal.SIGINT)
        login_interrumpido(login, env, lambda s: os.kill(s.pid, signal.SIGTERM), signal.SIGTERM)
        login_clave(programa_clave, env)
    for f in fallos:
        print("FAIL:", f)
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
