#!/usr/bin/env python3
"""login and login_clave at a pseudo-terminal: the password is not echoed, a line end is shown
in its place, the user name is echoed, and the terminal is left as it was found, also when
Ctrl-C or any other signal that ends a program and can be caught ends it while it waits for the
password. What is typed ahead while a hash is worked out is not echoed either, and once an
attempt is judged neither the password nor its derived key is left in the program's memory.

    terminal_login.py [--saneado] LOGIN LOGIN_CLAVE

With --saneado (a sanitizer build) the faults the sanitizers' runtime reports itself (SIGSEGV,
SIGBUS, SIGFPE) are left out: it takes those signals before the program can.
"""

import base64
import hashlib
import os
import pathlib
import resource
import select
import signal
import sys
import tempfile
import termios
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from ejecucion import PLAZO, Comprobaciones, tabla  # noqa: E402

# The login table's account, at 1000 iterations.
LOGIN = tabla("login")
CUENTA = LOGIN.CUENTA.encode()
PALABRA = LOGIN.PRUEBA["clave"].encode()
# Ten million iterations, the most login takes: seconds of hashing to type ahead during.
SAL_LENTA = bytes(range(32, 48))
CUENTA_LENTA = (b"usuario = ejemplo1\nclave = $pbkdf2-sha256$i=10000000$"
                + base64.b64encode(SAL_LENTA).rstrip(b"=") + b"$"
                + base64.b64encode(hashlib.pbkdf2_hmac("sha256", PALABRA, SAL_LENTA,
                                                       10_000_000)).rstrip(b"=") + b"\n")
SAL = base64.b64decode("EBESExQVFhcYGRobHB0eHw==")
USUARIO = "[+] Ingrese su nombre de usuario: ".encode()
CLAVE = "[+] Ingrese su contraseña: ".encode()

comprobaciones = Comprobaciones()
comprobar = comprobaciones.comprobar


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
            # SIGQUIT would leave a core file behind; Python ignores SIGXFSZ, and what is ignored
            # at exec stays ignored.
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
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

    def tiempo_de_cpu(self):
        """Clock ticks the program has run in user mode."""
        with open(f"/proc/{self.pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[11])

    def memoria(self):
        """Every writable mapping of the program's memory, as bytes; but the sanitizers' shadow
        and reserved regions, far larger than anything the program writes."""
        trozos = []
        with open(f"/proc/{self.pid}/maps") as mapas, open(f"/proc/{self.pid}/mem", "rb", 0) as mem:
            for linea in mapas:
                campos = linea.split()
                if "w" not in campos[1]:
                    continue
                inicio, fin = (int(x, 16) for x in campos[0].split("-"))
                if fin - inicio > 256 << 20:
                    continue
                try:
                    mem.seek(inicio)
                    trozos.append(mem.read(fin - inicio))
                except OSError:
                    pass
        return b"".join(trozos)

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
    s.escribir(PALABRA + b"\n")
    estado, dejado = s.terminar()
    comprobar(os.waitstatus_to_exitcode(estado) == 0, f"login ended with {estado}")
    comprobar(dejado == s.antes, "login left the terminal changed")
    comprobar(b"lechuga" not in s.visto and PALABRA not in s.visto,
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


def adelantado_durante_el_hash(login, env):
    """The next attempt typed while the hash of the first is worked out is not echoed."""
    s = Sesion(login, env)
    s.esperar(USUARIO)
    s.escribir(b"ejemplo1\n")
    s.esperar(CLAVE)
    antes = s.tiempo_de_cpu()
    s.escribir(b"lechuga\n")
    # A tenth of a second of work after the read: the hash is being worked out.
    limite = time.monotonic() + PLAZO
    while s.tiempo_de_cpu() < antes + 10 and time.monotonic() < limite:
        s.leer(0.01)
    comprobar(b"ERROR" not in s.visto, "the hash ended before anything was typed ahead")
    s.escribir(b"ejemplo1\n" + PALABRA + b"\n")
    estado, _ = s.terminar()
    comprobar(os.waitstatus_to_exitcode(estado) == 0, f"login ended with {estado}")
    comprobar(PALABRA not in s.visto and b"lechuga" not in s.visto,
              f"what was typed ahead was echoed: {s.visto!r}")


def nada_en_memoria(login, env):
    """After an attempt, neither the password typed nor its derived key is in memory."""
    clave = b"Zq8-lechuga-77"
    clave_derivada = hashlib.pbkdf2_hmac("sha256", clave, SAL, 1000)
    s = Sesion(login, env)
    s.esperar(USUARIO)
    s.escribir(b"ejemplo1\n")
    s.esperar(CLAVE)
    s.escribir(clave + b"\n")
    s.esperar(USUARIO, 2)
    memoria = s.memoria()
    comprobar(len(memoria) > 100_000, f"only {len(memoria)} bytes of memory read")
    comprobar(clave not in memoria, "the password typed is still in memory")
    comprobar(clave_derivada not in memoria, "the derived key is still in memory")
    os.kill(s.pid, signal.SIGKILL)
    s.terminar()


def login_clave(programa, env):
    s = Sesion(programa, env)
    s.esperar(b"usuario: ")
    s.escribir(b"alumno7\n")
    s.esperar("Contraseña: ".encode())
    comprobar(not s.eco(), "login_clave shows the password")
    s.escribir(b"tortilla\n")
    s.esperar("Repite la contraseña: ".encode())
    comprobar(not s.eco(), "login_clave shows the repeated password")
    s.escribir(b"tortilla\n")
    estado, dejado = s.terminar()
    comprobar(os.waitstatus_to_exitcode(estado) == 0, f"login_clave ended with {estado}")
    comprobar(dejado == s.antes, "login_clave left the terminal changed")
    comprobar(b"tortilla" not in s.visto, f"login_clave echoed the password: {s.visto!r}")
    comprobar(b"usuario = alumno7\r\nclave = $pbkdf2-sha256$i=600000$" in s.visto,
              f"no settings lines: {s.visto!r}")


def senales_que_terminan(saneado):
    """Every signal whose default action ends a program and that it can catch, faults and
    real-time signals included; but SIGPIPE, which the programs ignore."""
    senales = [signal.SIGHUP, signal.SIGQUIT, signal.SIGILL, signal.SIGTRAP, signal.SIGABRT,
               signal.SIGBUS, signal.SIGFPE, signal.SIGUSR1, signal.SIGSEGV, signal.SIGUSR2,
               signal.SIGALRM, signal.SIGTERM, signal.SIGSTKFLT, signal.SIGXCPU, signal.SIGXFSZ,
               signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO, signal.SIGPWR, signal.SIGSYS,
               signal.SIGRTMIN, signal.SIGRTMIN + 1, signal.SIGRTMAX - 1, signal.SIGRTMAX]
    if saneado:
        senales = [s for s in senales if s not in (signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE)]
    return senales


def main(login, programa_clave, saneado):
    with tempfile.TemporaryDirectory() as carpeta:
        ajustes = pathlib.Path(carpeta) / "login.conf"
        ajustes.write_bytes(CUENTA)
        env = dict(os.environ, LOGIN_CONFIG=str(ajustes))
        login_dos_intentos(login, env)
        login_interrumpido(login, env, lambda s: s.escribir(b"\x03"), signal.SIGINT)
        for senal in senales_que_terminan(saneado):
            login_interrumpido(login, env, lambda s, n=senal: os.kill(s.pid, n), senal)
        nada_en_memoria(login, env)
        login_clave(programa_clave, env)
        lenta = pathlib.Path(carpeta) / "lenta.conf"
        lenta.write_bytes(CUENTA_LENTA)
        adelantado_durante_el_hash(login, dict(env, LOGIN_CONFIG=str(lenta)))
    return comprobaciones.informe()


if __name__ == "__main__":
    argumentos = [a for a in sys.argv[1:] if a != "--saneado"]
    sys.exit(main(argumentos[0], argumentos[1], "--saneado" in sys.argv[1:]))
