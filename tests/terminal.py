#!/usr/bin/env python3
"""Drives a program through a pseudo-terminal: its first prompt must show before any input."""

import os
import pty
import select
import sys
import time

from ejecucion import PLAZO, informe

PROMPT = b"\n> "


def main(programa):
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(programa, [programa])
    visto = b""
    limite = time.monotonic() + PLAZO
    while PROMPT not in visto and time.monotonic() < limite:
        if select.select([fd], [], [], 0.2)[0]:
            try:
                visto += os.read(fd, 4096)
            except OSError:
                break
    if PROMPT not in visto:
        os.kill(pid, 9)
        return informe([f"no prompt before input; seen: {visto}"], 1)
    os.write(fd, b"+\n2\n3\n")
    while True:
        try:
            trozo = os.read(fd, 4096)
        except OSError:
            break
        if not trozo:
            break
        visto += trozo
    _, estado = os.waitpid(pid, 0)
    fallos = []
    if b"La suma de 2 y 3 es: 5" not in visto or os.waitstatus_to_exitcode(estado) != 0:
        fallos.append(f"unexpected end of dialogue: {visto[-200:]} {estado}")
    return informe(fallos, 2)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
