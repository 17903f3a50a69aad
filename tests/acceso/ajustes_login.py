#!/usr/bin/env python3
"""login's checks of its settings file on Linux, as sshd's StrictModes: the file its links lead
to, its owner (root or the user running login) and every folder from its own up to the root;
and the file's name shown with every control, invisible or ill-formed byte escaped.

    ajustes_login.py LOGIN
"""

import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from ejecucion import TOPE, informe, tabla  # noqa: E402

# The login table's account, at 1000 iterations, and its password typed.
LOGIN = tabla("login")
CUENTA = LOGIN.CUENTA
TECLEADO = f"ejemplo1 {LOGIN.PRUEBA['clave']}\n".encode()

NADIE = 65534
BIENVENIDA = b"[*] Bienvenido, ejemplo1.\n"


def cuenta(ruta, modo=0o600):
    ruta.parent.mkdir(parents=True, exist_ok=True)
    ruta.write_text(CUENTA)
    ruta.chmod(modo)
    return ruta


def enlace(ruta, destino):
    ruta.parent.mkdir(parents=True, exist_ok=True)
    ruta.symlink_to(destino)
    return ruta


def carpeta(ruta, modo, dueno=None):
    ruta.mkdir(parents=True, exist_ok=True)
    ruta.chmod(modo)
    if dueno is not None:
        os.chown(ruta, dueno, dueno)


def de_nadie(ruta):
    os.chown(ruta, NADIE, NADIE)
    return ruta


def casos(raiz):
    """(what, needs root, makes the file and returns the name to give, expected error or None
    when login must take it)."""
    abierta = raiz / "abierta"
    return [
        ("a link to a file in a folder open to others", False,
         lambda: (carpeta(abierta, 0o777), cuenta(abierta / "login.conf"),
                  enlace(raiz / "segura" / "enlace.conf", abierta / "login.conf"))[-1],
         "otros usuarios pueden modificar la carpeta del archivo"),
        ("a folder above open to others", False,
         lambda: (cuenta(raiz / "arriba" / "b" / "login.conf"),
                  (raiz / "arriba").chmod(0o777))[0],
         f'otros usuarios pueden modificar la carpeta "{raiz / "arriba"}"'),
        ("a folder above its group may write", False,
         lambda: (cuenta(raiz / "grupo" / "b" / "c" / "login.conf"),
                  (raiz / "grupo").chmod(0o775))[0],
         f'otros usuarios pueden modificar la carpeta "{raiz / "grupo"}"'),
        ("a sticky folder above, as /tmp", False,
         lambda: (cuenta(raiz / "pegajosa" / "b" / "login.conf"),
                  (raiz / "pegajosa").chmod(0o1777))[0], None),
        ("a link through a folder open to others to a safe file", False,
         lambda: (cuenta(raiz / "destino" / "login.conf"),
                  enlace(raiz / "cualquiera" / "enlace.conf", raiz / "destino" / "login.conf"),
                  (raiz / "cualquiera").chmod(0o755))[1], None),
        ("a file of another user", True,
         lambda: de_nadie(cuenta(raiz / "ajeno" / "login.conf", 0o644)),
         "el archivo es de otro usuario, que puede cambiarlo"),
        ("a link to a file of another user", True,
         lambda: (de_nadie(cuenta(raiz / "ajeno2" / "login.conf", 0o644)),
                  enlace(raiz / "mio" / "login.conf", raiz / "ajeno2" / "login.conf"))[1],
         "el archivo es de otro usuario, que puede cambiarlo"),
        ("its folder belongs to another user", True,
         lambda: (cuenta(raiz / "suya" / "login.conf"), de_nadie(raiz / "suya"))[0],
         "la carpeta del archivo es de otro usuario, que puede cambiar lo que guarda"),
        ("a folder above belongs to another user", True,
         lambda: (cuenta(raiz / "otra" / "b" / "login.conf"), de_nadie(raiz / "otra"))[0],
         f'la carpeta "{raiz / "otra"}" es de otro usuario, que puede cambiar lo que guarda'),
    ]


def correr(login, ruta, cwd):
    env = dict(os.environb)
    env[b"LOGIN_CONFIG"] = bytes(ruta)
    return subprocess.run([login], input=TECLEADO, capture_output=True, env=env,
                          cwd=cwd, timeout=TOPE)


def main(login):
    fallos = []
    hechas = 0
    raiz_ = os.geteuid() == 0
    with tempfile.TemporaryDirectory() as temporal:
        raiz = pathlib.Path(temporal)
        raiz.chmod(0o755)
        for que, solo_root, preparar, error in casos(raiz):
            if solo_root and not raiz_:
                print(f"SKIP: {que}: needs root to give a file to another user")
                continue
            ruta = preparar()
            hechas += 1
            r = correr(login, ruta, raiz)
            if error is None:
                bien = r.returncode == 0 and r.stdout.endswith(BIENVENIDA)
            else:
                bien = r.returncode == 2 and r.stdout == (
                    f'[!] ERROR: Configuración "{ruta}": {error}.\n'.encode())
            if not bien:
                fallos.append(f"{que}: {r.returncode} {r.stdout[-300:]!r}")
        # Every byte a terminal would obey or hide, or that is not UTF-8, shown as \xHH.
        nombre = b"x\xc2\x9b\xff\xe2\x80\xae\xe2\x80\x8b\xe2\x81\xa6\xe2\x80\xa8\xef\xbb\xbf.conf"
        r = correr(login, nombre, raiz)
        hechas += 1
        esperado = (b'[!] ERROR: Configuraci\xc3\xb3n "x\\xC2\\x9B\\xFF\\xE2\\x80\\xAE\\xE2\\x80\\x8B'
                    b'\\xE2\\x81\\xA6\\xE2\\x80\\xA8\\xEF\\xBB\\xBF.conf": el archivo no existe.\n')
        if r.returncode != 2 or r.stdout != esperado:
            fallos.append(f"the name shown raw: {r.stdout!r}")
    return informe(fallos, hechas)


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
