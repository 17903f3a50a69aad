#!/usr/bin/env python3
"""Runs one transcript case: feeds its input to the real program and compares every byte.

A case table is a Python file in tests/casos/ defining CASOS, a list of Caso (see caso.py).
Tables are written once, for Linux; for Windows the runner expects CRLF line ends and the
Universal C Runtime's spelling of the sign-set NaN, and types CRLF line ends itself.

    transcripcion.py --listar TABLA
    transcripcion.py [--sistema linux|windows] [--emulador CMD] TABLA CASO PROGRAMA
"""

import argparse
import sys

from ejecucion import a_bytes, demora, ejecutar as correr_caso
import ejecucion


def cargar(tabla, sistema):
    casos, _ = ejecucion.cargar(tabla, sistema)
    nombres = [c.nombre for c in casos]
    repetidos = {n for n in nombres if nombres.count(n) > 1}
    if repetidos:
        sys.exit(f"{tabla}: repeated case names {sorted(repetidos)}")
    return {c.nombre: c for c in casos}


def para_windows(datos):
    return datos.replace(b"\n", b"\r\n").replace(b"-nan", b"-nan(ind)")


def mostrar(titulo, datos):
    print(f"--- {titulo} ({len(datos)} bytes)")
    for linea in datos.splitlines(keepends=True) or [b""]:
        print("   ", repr(linea)[2:-1])


def ejecutar(caso, programa, sistema, emulador):
    entrada = a_bytes(caso.entrada)
    esperado = a_bytes(caso.salida)
    if sistema == "windows":
        entrada = (a_bytes(caso.entrada_windows) if caso.entrada_windows is not None
                   else entrada.replace(b"\n", b"\r\n"))
        esperado = (a_bytes(caso.salida_windows) if caso.salida_windows is not None
                    else para_windows(esperado))
    r = correr_caso(programa, caso, entrada, emulador=emulador)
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
    mostrar("input", entrada)
    mostrar("expected output", esperado)
    mostrar("actual output", r.stdout)
    if r.stderr:
        mostrar("standard error", r.stderr)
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
    return ejecutar(casos[a.caso], a.programa, a.sistema, a.emulador)


if __name__ == "__main__":
    sys.exit(main())
