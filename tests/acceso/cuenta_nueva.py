#!/usr/bin/env python3
"""login_clave makes settings that login accepts, found beside the program, with a hash that
Python's hashlib confirms; it refuses answers no login could take and writes nothing then; it
writes a file named on its command line only when all went well, by way of a new file that
keeps the old one's group and mode (a new one readable by its owner only), through links, never
where login would refuse it and never leaving the new file behind, and says what it wrote where
or why it could not; it has a usage text and refuses options it does not know; it ends with status 3 when its output is lost, and takes hostile input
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
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from ejecucion import (SIN_SALIDA, TOPE, Comprobaciones, como_en_linux, correr,  # noqa: E402
                       entorno)

LINEAS = re.compile(
    rb"usuario = alumno7\r?\nclave = \$pbkdf2-sha256\$i=600000\$([A-Za-z0-9+/]{22})\$"
    rb"([A-Za-z0-9+/]{43})\r?\n")
BIENVENIDA = "[+] Contraseña correcta.\n[*] Bienvenido, alumno7.\n".encode()
CLAVE = b"tortilla"
ALTA = b"alumno7\n" + CLAVE + b"\n" + CLAVE + b"\n"


def decodificar(texto):
    return base64.b64decode(texto + b"=" * (-len(texto) % 4))


class Prueba(Comprobaciones):
    def __init__(self, emulador):
        super().__init__()
        self.emulador = emulador.split() if emulador else []
        self.env = {k: v for k, v in entorno(emulador).items() if k != "LOGIN_CONFIG"}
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

    def texto(self, salida):
        """What a program wrote, with LF line ends on both systems."""
        return como_en_linux(salida, bool(self.emulador)).decode("utf-8", "replace")


def archivo_propio(t, login_clave, login, carpeta):
    """login_clave ARCHIVO: the file is replaced only after a run that went well, is readable by
    its owner only, and no other file is left in the folder."""
    propia = carpeta / "propia"
    propia.mkdir()
    ajustes = propia / "login.conf"
    ajustes.write_bytes(b"usuario = antiguo\n")
    ajustes.chmod(0o600)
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


def sin_bytes(senal):
    """For a child: no byte may be written to a file, and SIGXFSZ, which says so, handled as
    `senal` says (Python ignores it, and an ignored signal stays ignored across exec)."""
    def preparar():
        signal.signal(signal.SIGXFSZ, senal)
        resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))
    return preparar


def ordenes_y_fallos(t, login_clave, carpeta):
    """Usage and help; every failure names the file and why; a success says where it wrote."""
    uso = "Uso: login_clave [ARCHIVO]"
    for argumentos in (["--ayuda"], ["--help"]):
        r = t.correr(login_clave, ALTA, carpeta, *argumentos)
        t.comprobar(r.returncode == 0 and t.texto(r.stdout).startswith(uso + "\n")
                    and "login.conf" in t.texto(r.stdout) and r.stderr == b""
                    and not (carpeta / argumentos[0]).exists(),
                    f"{argumentos}: {r.returncode} {r.stdout[:80]!r} {r.stderr[-100:]!r}")
    for argumentos, problema in [(["-"], 'No hay ninguna opción "-"'),
                                 (["-x"], 'No hay ninguna opción "-x"'),
                                 (["--archivo"], 'No hay ninguna opción "--archivo"'),
                                 (["uno", "dos"], 'Sobra el argumento "dos"')]:
        r = t.correr(login_clave, ALTA, carpeta, *argumentos)
        dicho = t.texto(r.stderr)
        t.comprobar(r.returncode == 1 and dicho.startswith(f"[!] ERROR: {problema}")
                    and f"\n{uso}\n" in dicho and "ERROR: Uso" not in dicho
                    and r.stdout == b"" and not any((carpeta / x).exists() for x in argumentos),
                    f"{argumentos}: {r.returncode} {dicho!r}")
    hecha = carpeta / "hecha"
    hecha.mkdir()
    r = t.correr(login_clave, ALTA, hecha, "login.conf")
    t.comprobar(r.returncode == 0 and t.texto(r.stderr).endswith(
                    '[*] Cuenta de alumno7 escrita en "login.conf".\n')
                and LINEAS.fullmatch((hecha / "login.conf").read_bytes()),
                f"no word of what was written where: {r.stderr[-200:]!r}")
    fallos = [(carpeta / "no" / "login.conf", "la carpeta no existe"),
              # Windows takes no control character in a name.
              (carpeta / "no\x1b[2J\u202e" / "x",
               "el nombre no es válido" if t.emulador else "la carpeta no existe"),
              (hecha, "es una carpeta")]
    for ruta, motivo in fallos:
        r = t.correr(login_clave, ALTA, carpeta, str(ruta))
        nombre = str(ruta).replace("\x1b", "\\x1B").replace("\u202e", "\\xE2\\x80\\xAE")
        t.comprobar(r.returncode == 1 and t.texto(r.stderr).endswith(
                        f'[!] ERROR: No se ha podido escribir "{nombre}": {motivo}.\n'),
                    f"{ruta!r}: {r.returncode} {r.stderr[-200:]!r}")


def en_su_sitio(t, login_clave, login, carpeta):
    """Linux: an existing file keeps its group and mode bits without others' write; a link is
    written through to its target; a folder login would refuse is refused with the command that
    mends it; a file too large for the limit is said so; ended by a signal meanwhile, no new
    file is left behind; a folder it may not write in is said so."""
    sitio = carpeta / "sitio"
    sitio.mkdir()
    ajustes = sitio / "login.conf"

    def escribir(ruta, cwd=sitio, **opciones):
        return subprocess.run([str(login_clave), str(ruta)], input=ALTA, capture_output=True,
                              env=t.env, cwd=cwd, timeout=TOPE, **opciones)

    def quedan():
        return sorted(p.name for p in sitio.iterdir())

    grupo = 65534 if os.geteuid() == 0 else os.getegid()
    for antes, despues in [(0o640, 0o640), (0o664, 0o644), (0o606, 0o604), (0o400, 0o400)]:
        ajustes.write_bytes(b"usuario = antiguo\n")
        os.chown(ajustes, -1, grupo)
        ajustes.chmod(antes)
        r = escribir(ajustes)
        datos = ajustes.stat()
        t.comprobar(r.returncode == 0 and datos.st_mode & 0o7777 == despues
                    and datos.st_gid == grupo and LINEAS.fullmatch(ajustes.read_bytes()),
                    f"mode {antes:o}: {r.returncode} became {datos.st_mode & 0o7777:o}, "
                    f"group {datos.st_gid}, not {despues:o} and {grupo} {r.stderr[-200:]!r}")

    # Through links, relative and absolute, to the file they lead to, which need not exist.
    real = sitio / "real"
    real.mkdir()
    for enlace, destino in [("enlace.conf", "real/a.conf"), ("absoluto.conf", str(real / "b.conf")),
                            ("doble.conf", "enlace.conf")]:
        (sitio / enlace).symlink_to(destino)
    for enlace, final in [("enlace.conf", real / "a.conf"), ("absoluto.conf", real / "b.conf"),
                          ("doble.conf", real / "a.conf")]:
        r = escribir(enlace)
        t.comprobar(r.returncode == 0 and (sitio / enlace).is_symlink()
                    and LINEAS.fullmatch(final.read_bytes()) and t.texto(r.stderr).endswith(
                        f'escrita en "{final}", adonde lleva el enlace "{enlace}".\n'),
                    f"through the link {enlace}: {r.returncode} {r.stderr[-200:]!r}")

    # A folder login would refuse: nothing written, login's words and the command that mends it.
    abierta = carpeta / "abierta"
    abierta.mkdir()
    abierta.chmod(0o777)
    r = escribir(abierta / "login.conf")
    arreglo = f"chmod go-w '{abierta}'"
    t.comprobar(r.returncode == 1 and not (abierta / "login.conf").exists()
                and t.texto(r.stderr).endswith(
                    f'[!] ERROR: No se ha podido escribir "{abierta}/login.conf": otros usuarios '
                    f"pueden modificar la carpeta del archivo, y login no lo leería.\n"
                    f"Lo arregla: {arreglo}\n"),
                f"a folder open to others: {r.returncode} {r.stderr[-300:]!r}")
    subprocess.run(arreglo, shell=True, check=True)
    r = escribir(abierta / "login.conf")
    t.comprobar(r.returncode == 0, f"still refused once mended: {r.stderr[-200:]!r}")
    r = subprocess.run([str(login)], input=b"alumno7 tortilla\n", capture_output=True,
                       env=dict(t.env, LOGIN_CONFIG=str(abierta / "login.conf")), timeout=TOPE)
    t.comprobar(r.returncode == 0, f"login refused the mended folder: {r.stdout[-200:]!r}")
    # A folder above the file's own is checked too.
    debajo = abierta / "debajo"
    debajo.mkdir()
    abierta.chmod(0o757)
    r = escribir(debajo / "login.conf")
    t.comprobar(r.returncode == 1 and f'otros usuarios pueden modificar la carpeta "{abierta}"'
                in t.texto(r.stderr) and not (debajo / "login.conf").exists(),
                f"a folder above open to others: {r.returncode} {r.stderr[-300:]!r}")
    abierta.chmod(0o755)

    ajustes.write_bytes(b"usuario = antiguo\n")
    ajustes.chmod(0o600)
    antes = quedan()
    # No more bytes may be written: ended by SIGXFSZ as it writes, or told so when it is ignored.
    r = escribir(ajustes, preexec_fn=sin_bytes(signal.SIG_DFL))
    t.comprobar(r.returncode == -signal.SIGXFSZ and quedan() == antes
                and ajustes.read_bytes() == b"usuario = antiguo\n",
                f"ended by SIGXFSZ: {r.returncode}, left {quedan()}")
    r = escribir(ajustes, preexec_fn=sin_bytes(signal.SIG_IGN))
    t.comprobar(r.returncode == 1 and quedan() == antes and t.texto(r.stderr).endswith(
                    f'"{ajustes}": pasa del tamaño de archivo permitido.\n'),
                f"too large for the limit: {r.returncode} {r.stderr[-200:]!r}")
    # A folder the user may not write in.
    cerrada = carpeta / "cerrada"
    cerrada.mkdir()
    cerrada.chmod(0o555)
    orden = [str(login_clave), str(cerrada / "login.conf")]
    if os.geteuid() == 0:
        carpeta.chmod(0o755)
        orden = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + orden
    r = subprocess.run(orden, input=ALTA, capture_output=True, env=t.env, timeout=TOPE)
    t.comprobar(r.returncode == 1 and t.texto(r.stderr).endswith(
                    "no hay permiso para escribir en la carpeta.\n"),
                f"a folder that may not be written: {r.returncode} {r.stderr[-200:]!r}")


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
            t.comprobar(r.returncode == 0
                        and como_en_linux(r.stdout, bool(t.emulador)).endswith(BIENVENIDA),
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

        largo = b"p" * 99
        for entrada, que, mensaje in [
                (b"alumno7\ntortilla\ntortillas\n", "different passwords",
                 "Las dos contraseñas no coinciden."),
                (b"alumno7\n\n\n", "an empty password", "La contraseña está vacía."),
                (b"alumno7\npa ta\npa ta\n", "a password with a blank",
                 "La contraseña tiene blancos o bytes de control."),
                (b"alumno7\n" + largo + b"\n" + largo + b"\n", "a password longer than login reads",
                 "La contraseña tiene más de 98 bytes."),
                # Longer than the line read: said as any long word, the rest of it not taken for
                # the next answer.
                (b"alumno7\n" + b"p" * 500 + b"\ntortilla\ntortilla\n", "a far longer password",
                 "La contraseña tiene más de 98 bytes."),
                (b"a" * 500 + b"\ntortilla\ntortilla\n", "a far longer user name",
                 "El usuario tiene más de 98 bytes."),
                (b"\npatata\npatata\n", "an empty user name", "El usuario está vacío."),
                (b"", "no answer", "Falta el nombre de usuario: la entrada se ha acabado."),
                (b"alumno7\n", "no password", "Falta la contraseña: la entrada se ha acabado."),
                (b"alumno7\ntortilla\n", "a missing confirmation",
                 "Falta la contraseña repetida: la entrada se ha acabado."),
                # What login would refuse, or a password too short to be any use.
                (b"alumno\xf1\ntortilla\ntortilla\n", "a user name not in UTF-8",
                 "El usuario no es texto UTF-8."),
                (b"alumno7\np\np\n", "a one-byte password", "La contraseña tiene menos de 8 bytes."),
                (b"alumno7\npatatas\npatatas\n", "a seven-byte password",
                 "La contraseña tiene menos de 8 bytes."),
                (b"alumno7\ntorti\x01la\ntorti\x01la\n", "a control byte",
                 "La contraseña tiene blancos o bytes de control."),
                # Characters a terminal would obey or hide, in a name shown in messages.
                *[(b"alumno" + c.encode() + b"7\ntortilla\ntortilla\n", f"a user name with {c!a}",
                   "El usuario tiene caracteres de control o invisibles.")
                  for c in ("\u009b", "\u0085", "\u202e", "\u2066", "\u2028", "\u200b", "\ufeff")]]:
            r = t.correr(a.login_clave, entrada, carpeta)
            t.comprobar(r.returncode == 1 and r.stdout == b"" and
                        t.texto(r.stderr).endswith(f"[!] ERROR: {mensaje}\n"),
                        f"{que} was not refused: {r.returncode} {r.stdout!r} {r.stderr[-200:]!r}")
        archivo_propio(t, a.login_clave, login, carpeta)
        ordenes_y_fallos(t, a.login_clave, carpeta)
        if not t.emulador:
            en_su_sitio(t, a.login_clave, login, carpeta)
        estados = t.sin_salida(a.login_clave, ALTA, carpeta)
        t.comprobar(estados == [3, 3], f"lost output ended with {estados}, not 3")

        azar = random.Random(20261222)
        for entrada in [bytes(azar.randrange(256) for _ in range(4096)), b"\0" * 300,
                        b"a" * 10_000_000, b""]:
            r = t.correr(a.login_clave, entrada, carpeta)
            t.comprobar(r.returncode in (0, 1) and b"Sanitizer" not in r.stderr
                        and b"runtime error" not in r.stderr,
                        f"hostile input {entrada[:20]!r}: {r.returncode} {r.stderr[-300:]!r}")
    return t.informe()


if __name__ == "__main__":
    sys.exit(main())
