#!/usr/bin/env python3
"""login_clave makes settings that login accepts, found beside the program, with a hash that
Python's hashlib confirms; it refuses answers no login could take and writes nothing then; it
writes a file named on its command line only when all went well, by way of a new file readable
by its owner only; it ends with status 3 when its output is lost, and takes hostile input
without a sanitizer report.

    cuenta_nueva.py [--emulador CMD] LOGIN_CLAVE LOGIN
"""

import argparse
import base64
import hashlib
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from ejecucion import SIN_SALIDA, TOPE, correr, entorno  # noqa: E402

LINEAS = re.compile(
    rb"usuario = alumno7\r?\nclave = \$pbkdf2-sha256\$i=600000\$([A-Za-z0-9+/]{22})\$"
    rb"([A-Za-z0-9+/]{43})\r?\n")
BIENVENIDA = "[+] Contraseña correcta.\n[*] Bienvenido, alumno7.\n".encode()
CLAVE = b"tortilla"
ALTA = b"alumno7\n" + CLAVE + b"\n" + CLAVE + b"\n"


def decodificar(texto):
    return base64.b64decode(texto + b"=" * (-len(texto) % 4))


class Prueba:
    def __init__(self, emulador):
        self.emulador = emulador.split() if emulador else []
        self.env = {k: v for k, v in entorno(emulador).items() if k != "LOGIN_CONFIG"}
        self.fallos = []
        # Wine's server outlives the program that starts it and holds on to that run's pipes,
        # so a run that captures output would wait for it: start it with none of ours.
        if self.emulador:
            subprocess.run(self.emulador + ["cmd", "/c", "exit"], env=self.env, timeout=TOPE,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)

    def correr(self, programa, entrada, carpeta, *argumentos):
        return correr(self.emulador + [str(programa), *argumentos], " ".join(self.emulador),
                      input=entrada, capture_output=True, env=self.env, cwd=carpeta, timeout=TOPE)

    def sin_salida(self, programa, entrada, carpeta):
        """Runs with standard output on a full device and on a pipe nobody reads."""
        return [salida(lambda stdout: subprocess.run(
                    self.emulador + [str(programa)], input=entrada, stdout=stdout,
                    stderr=subprocess.DEVNULL, env=self.env, cwd=carpeta,
                    timeout=TOPE).returncode)
                for salida in SIN_SALIDA]

    def comprobar(self, bien, que):
        if not bien:
            self.fallos.append(que)


def archivo_propio(t, login_clave, login, carpeta):
    """login_clave ARCHIVO: the file is replaced only after a run that went well, is readable by
    its owner only, and no other file is left in the folder."""
    propia = carpeta / "propia"
    propia.mkdir()
    ajustes = propia / "login.conf"
    ajustes.write_bytes(b"usuario = antiguo\n")
    antes = sorted(p.name for p in propia.iterdir())
    for entrada in (b"alumno7\ntortilla\ntortillo\n", b"alumno7\np\np\n", b"alumno7\n"):
        r = t.correr(login_clave, entrada, carpeta, str(ajustes))
        t.comprobar(r.returncode == 1 and ajustes.read_bytes() == b"usuario = antiguo\n"
                    and sorted(p.name for p in propia.iterdir()) == antes,
                    f"a failed run touched the file or left one: {r.returncode} "
                    f"{sorted(p.name for p in propia.iterdir())}")
    r = t.correr(login_clave, ALTA, carpeta, str(ajustes))
    t.comprobar(r.returncode == 0 and r.stdout == b"" and LINEAS.fullmatch(ajustes.read_bytes()),
                f"login_clave ARCHIVO: {r.returncode} {r.stdout!r} {ajustes.read_bytes()!r}")
    t.comprobar(sorted(p.name for p in propia.iterdir()) == antes, "a temporary file was left")
    if not t.emulador:
        modo = ajustes.stat().st_mode & 0o777
        t.comprobar(modo == 0o600, f"the new file has mode {modo:o}, not 600")
    env = dict(t.env, LOGIN_CONFIG=str(ajustes))
    r = correr(t.emulador + [str(login)], " ".join(t.emulador), input=b"alumno7 tortilla\n",
               capture_output=True, env=env, cwd=carpeta, timeout=TOPE)
    t.comprobar(r.returncode == 0, f"login refused the file login_clave wrote: {r.stdout!r}")
    # A folder that does not exist: refused, nothing made.
    r = t.correr(login_clave, ALTA, carpeta, str(carpeta / "no" / "login.conf"))
    t.comprobar(r.returncode == 1 and not (carpeta / "no").exists(),
                f"writing into a missing folder: {r.returncode}")
    r = t.correr(login_clave, ALTA, carpeta, "uno", "dos")
    t.comprobar(r.returncode == 1 and b"Uso: login_clave [ARCHIVO]" in r.stderr,
                f"two arguments: {r.returncode} {r.stderr!r}")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("login_clave")
    p.add_argument("login")
    a = p.parse_args()
    a.login_clave = os.path.abspath(a.login_clave)
    t = Prueba(a.emulador)
    with tempfile.TemporaryDirectory() as carpeta:
        carpeta = pathlib.Path(carpeta)
        login = carpeta / pathlib.Path(a.login).name
        shutil.copy(a.login, login)

        r = t.correr(a.login_clave, ALTA, carpeta)
        m = LINEAS.fullmatch(r.stdout)
        t.comprobar(r.returncode == 0 and m is not None, f"login_clave wrote {r.stdout!r}")
        if m:
            sal, hash_ = decodificar(m[1]), decodificar(m[2])
            t.comprobar(hash_ == hashlib.pbkdf2_hmac("sha256", CLAVE, sal, 600000),
                        "the hash is not PBKDF2-HMAC-SHA256 of the password")
            (carpeta / "login.conf").write_bytes(r.stdout)
            r = t.correr(login, b"alumno7 " + CLAVE + b"\n", carpeta)
            t.comprobar(r.returncode == 0 and r.stdout.replace(b"\r\n", b"\n").endswith(BIENVENIDA),
                        f"login refused the new account: {r.stdout[-120:]!r}")
            # An empty LOGIN_CONFIG counts as unset.
            t.env["LOGIN_CONFIG"] = ""
            r = t.correr(login, b"alumno7 " + CLAVE + b"s\n", carpeta)
            del t.env["LOGIN_CONFIG"]
            t.comprobar(r.returncode == 1, "login took a wrong password")
            otra = LINEAS.fullmatch(t.correr(a.login_clave, ALTA,
                                             carpeta).stdout)
            t.comprobar(otra is not None and otra[1] != m[1], "two accounts got the same salt")

        # Typed with CR LF line ends, as login takes them.
        r = t.correr(a.login_clave, ALTA.replace(b"\n", b"\r\n"), carpeta)
        t.comprobar(r.returncode == 0 and LINEAS.fullmatch(r.stdout) is not None,
                    f"CR LF answers were refused: {r.returncode} {r.stderr[-200:]!r}")

        for entrada, que in [(b"alumno7\ntortilla\ntortillas\n", "different passwords"),
                             (b"alumno7\n\n\n", "an empty password"),
                             (b"alumno7\npa ta\npa ta\n", "a password with a blank"),
                             (b"alumno7\n" + b"p" * 99 + b"\n" + b"p" * 99 + b"\n",
                              "a password longer than login reads"),
                             (b"\npatata\npatata\n", "an empty user name"),
                             (b"alumno7\ntortilla\n", "a missing confirmation"),
                             # What login would refuse, or a password too short to be any use.
                             (b"alumno\xf1\ntortilla\ntortilla\n", "a user name not in UTF-8"),
                             (b"alumno7\np\np\n", "a one-byte password"),
                             (b"alumno7\npatatas\npatatas\n", "a seven-byte password"),
                             (b"alumno7\ntorti\x01la\ntorti\x01la\n", "a control byte")]:
            r = t.correr(a.login_clave, entrada, carpeta)
            t.comprobar(r.returncode == 1 and r.stdout == b"" and b"[!] ERROR: " in r.stderr,
                        f"{que} was not refused: {r.returncode} {r.stdout!r}")
        archivo_propio(t, a.login_clave, login, carpeta)
        estados = t.sin_salida(a.login_clave, ALTA, carpeta)
        t.comprobar(estados == [3, 3], f"lost output ended with {estados}, not 3")

        azar = random.Random(20261222)
        for entrada in [bytes(azar.randrange(256) for _ in range(4096)), b"\0" * 300,
                        b"a" * 10_000_000, b""]:
            r = t.correr(a.login_clave, entrada, carpeta)
            t.comprobar(r.returncode in (0, 1) and b"Sanitizer" not in r.stderr
                        and b"runtime error" not in r.stderr,
                        f"hostile input {entrada[:20]!r}: {r.returncode} {r.stderr[-300:]!r}")
    for f in t.fallos:
        print("FAIL:", f)
    return 1 if t.fallos else 0


if __name__ == "__main__":
    sys.exit(main())
