#!/usr/bin/env python3
"""Runs one transcript case: feeds its input to the real program and compares every byte.

A case table is a Python file in tests/casos/ defining CASOS, a list of Caso (see caso.py).
Tables are written once, for Linux; for Windows the runner expects CRLF line ends and the
Universal C Runtime's spelling of the sign-set NaN, and types CRLF line ends itself.

    transcripcion.py --listar TABLA
    transcripcion.py [--sistema linux|windows] [--emulador CMD] TABLA CASO PROGRAMA
"""

import argparse
import difflib
import sys

from ejecucion import demora, ejecutar, entrada_de, salida_de
import ejecucion


def cargar(tabla, sistema):
    casos, _ = ejecucion.cargar(tabla, sistema)
    nombres = [c.nombre for c in casos]
    repetidos = {n for n in nombres if nombres.count(n) > 1}
    if repetidos:
        sys.exit(f"{tabla}: repeated case names {sorted(repetidos)}")
    return {c.nombre: c for c in casos}


def visible(linea):
    """A line of output with its line end, tabs and other control bytes written as escapes, so
    a CR, a tab or a trailing blank before the line end shows in a diff."""
    texto = linea.decode("utf-8", "backslashreplace")
    return "".join(c if c.isprintable() else repr(c)[1:-1] for c in texto)


def diferencia(esperado, recibido):
    """A unified diff of two outputs and the offset of their first differing byte."""
    primero = next((i for i, (a, b) in enumerate(zip(esperado, recibido)) if a != b),
                   min(len(esperado), len(recibido)))
    lineas = difflib.unified_diff([visible(x) for x in esperado.splitlines(keepends=True)],
                                  [visible(x) for x in recibido.splitlines(keepends=True)],
                                  "expected", "actual", lineterm="", n=2)
    return "\n".join([*lineas, f"first difference at byte {primero} "
                               f"(expected {len(esperado)} bytes, got {len(recibido)})"])


def comprobar(caso, programa, windows, emulador):
    """Runs `caso` and judges it: 0 when every byte, the status and standard error are right."""
    entrada, esperado = entrada_de(caso, windows), salida_de(caso, windows)
    r = ejecutar(programa, caso, entrada, emulador=emulador)
    if r is None:
        print(f"FAIL: {caso.nombre}: {demora(r)}")
        return 1
    fallos = [demora(r)] if demora(r) else []
    if r.stdout != esperado:
        fallos.append("standard output differs")
    if r.returncode != caso.estado:
        fallos.append(f"exit status {r.returncode}, expected {caso.estado}")
    if r.stderr:
        fallos.append("standard error is not empty")
    if not fallos:
        return 0
    print(f"FAIL: {caso.nombre}: " + "; ".join(fallos))
    print("input:", visible(entrada))
    if r.stdout != esperado:
        print(diferencia(esperado, r.stdout))
    if r.stderr:
        print("standard error:", visible(r.stderr))
    return 1


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--listar", action="store_true")
    p.add_argument("--sistema", choices=["linux", "windows"], default="linux")
    p.add_argument("--emulador", default="")
    p.add_argument("tabla")
    p.add_argument("caso", nargs="?")
    p.add_argument("programa", nargs="?")
    a = p.parse_args()
    casos = cargar(a.tabla, a.sistema)
    if a.listar:
        print("\n".join(casos))
        return 0
    if a.caso not in casos or not a.programa:
        p.error("a case of the table and a program are needed")
    return comprobar(casos[a.caso], a.programa, a.sistema == "windows", a.emulador)


if __name__ == "__main__":
    sys.exit(main())
