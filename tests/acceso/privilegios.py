#!/usr/bin/env python3
"""login run by another user (Linux, run as root to set it up): a setuid copy never takes the
settings its caller names in LOGIN_CONFIG, only those beside it; a plain copy does; a settings
file the caller may not read is said to be so.

    privilegios.py LOGIN          (status 77, skipped, when not run as root)
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from ejecucion import TOPE, informe, tabla  # noqa: E402

NADIE = 65534
# The login table's password at 1000 iterations; the account beside the program is ejemplo1,
# the caller's own is intruso1.
LOGIN = tabla("login")
CLAVE = LOGIN.CLAVE
INTRUSO = f"intruso1 {LOGIN.PRUEBA['clave']}\n"
EJEMPLO = f"ejemplo1 {LOGIN.PRUEBA['clave']}\n"
BIENVENIDA = "[*] Bienvenido, {}.\n"


def como_nadie(programa, ajustes, entrada):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LOGIN_CONFIG": str(ajustes)}
    return subprocess.run(["setpriv", f"--reuid={NADIE}", f"--regid={NADIE}", "--clear-groups",
                           str(programa)], input=entrada.encode(), capture_output=True, env=env,
                          timeout=TOPE)


def main(login):
    if os.geteuid() != 0:
        print("SKIP: needs root to make a setuid copy and run it as another user")
        return 77
    fallos = []
    with tempfile.TemporaryDirectory() as carpeta:
        carpeta = pathlib.Path(carpeta)
        carpeta.chmod(0o755)
        suya = carpeta / "suya.conf"
        suya.write_text(f"usuario = intruso1\nclave = {CLAVE}\n")
        os.chown(suya, NADIE, NADIE)
        secreta = carpeta / "secreta.conf"
        secreta.write_text(f"usuario = ejemplo1\nclave = {CLAVE}\n")
        secreta.chmod(0o600)
        for nombre, modo in (("con_setuid", 0o4755), ("sin_setuid", 0o755)):
            (carpeta / nombre).mkdir()
            (carpeta / nombre).chmod(0o755)
            copia = carpeta / nombre / "login"
            shutil.copy(login, copia)
            copia.chmod(modo)
            (carpeta / nombre / "login.conf").write_text(f"usuario = ejemplo1\nclave = {CLAVE}\n")

        casos = [
            # name, copy, LOGIN_CONFIG, typed, status, what the output must hold, must not hold
            ("setuid ignores the caller's settings", "con_setuid", suya, INTRUSO, 1,
             "[!] ERROR: Ha sobrepasado", BIENVENIDA.format("intruso1")),
            ("setuid reads only the settings beside it", "con_setuid", "/etc/shadow",
             EJEMPLO, 0, BIENVENIDA.format("ejemplo1"), "shadow"),
            ("a plain copy takes the caller's settings", "sin_setuid", suya, INTRUSO,
             0, BIENVENIDA.format("intruso1"), "ERROR"),
            ("a file the caller may not read", "sin_setuid", secreta, "", 2,
             f'[!] ERROR: Configuración "{secreta}": no hay permiso para leer el archivo.\n', None),
        ]
        for que, copia, ajustes, entrada, estado, debe, no_debe in casos:
            r = como_nadie(carpeta / copia / "login", ajustes, entrada)
            salida = r.stdout.decode("utf-8", "replace")
            if r.returncode != estado or debe not in salida or (no_debe and no_debe in salida):
                fallos.append(f"{que}: status {r.returncode}, output {salida[-300:]!r} "
                              f"{r.stderr[-300:]!r}")
    return informe(fallos, len(casos))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
