#!/usr/bin/env python3
"""A learner's narrador or login in Python, for comprobar's own tests:
    narrador              the stories in words of its own, slots in the right order
    narrador_desordenado  the same, with the first story's slots swapped
    login                 an account of its own: alumno7 / secreta
    multiplo              as courses teach it: int(input(...)), so it fails on what is not a
                          number and on a divisor of 0
    maxmin                as courses teach it, one number a line: input("> ") after each echo
    multiplo_sin_bufer    multiplo, but first says so when Python was told not to buffer
                          its output (PYTHONUNBUFFERED)
"""

import os
import sys

pendientes = []


def palabra():
    """The next word, as scanf's %s reads it: at most 99 bytes, the rest dropped."""
    while not pendientes:
        linea = sys.stdin.buffer.readline()
        if not linea:
            return b""
        pendientes.extend(linea.split())
    return pendientes.pop(0)[:99]


def escribir(texto):
    sys.stdout.buffer.write(texto if isinstance(texto, bytes) else texto.encode())
    sys.stdout.buffer.flush()


def narrador(desordenado):
    escribir("== VIDAFICTA ==\n\n¿Cuál es tu nombre?\n> ")
    n = palabra()
    escribir("¿Cuál es tu apellido?\n> ")
    a = palabra()
    escribir("Dime un lugar...\n> ")
    lugar = palabra()
    primero = (n[:1] or b"\0")[0]
    primero = primero - 256 if primero >= 128 else primero
    k = int((primero - 65) / 5)
    historias = {
        0: b"%s %s vivi\xc3\xb3 sin sobresaltos: naci\xc3\xb3 en %s y fue actuario." % (
            (a, n, lugar) if desordenado else (n, a, lugar)),
        1: b"%s paseaba con Mariposa hasta %s; %s iba delante." % (n, lugar, n),
        2: b"En %s, %s %s amaneci\xc3\xb3 convertido en insecto. " % (lugar, n, a),
        3: b"Un d\xc3\xada de abril, %s %s entr\xc3\xb3 en %s." % (n, a, lugar),
    }
    escribir(historias.get(k, b"En %s, %s %s se uni\xc3\xb3 al M-19." % (lugar, n, a)) + b"\n")


def login():
    escribir("== LOGIN ==\n\n")
    for intento in range(1, 4):
        escribir("[+] Ingrese su nombre de usuario: ")
        usuario = palabra()
        escribir("[+] Ingrese su contraseña: ")
        if (usuario, palabra()) == (b"alumno7", b"secreta"):
            escribir(b"[+] Contrase\xc3\xb1a correcta.\n[*] Bienvenido, " + usuario + b".\n")
            return 0
        escribir(f"\n[!] ERROR: Contraseña incorrecta.\n[*] Número de intentos: {intento}.\n\n")
    escribir("[!] ERROR: Ha sobrepasado el número de intentos permitidos.\n")
    return 1


def multiplo():
    a = int(input("Inserte un número\n> "))
    b = int(input("Inserte otro número\n> "))
    if a % b == 0:
        print(f"{a} es múltiplo de {b}")
    else:
        print(f"{a} NO es múltiplo de {b}")
    return 0


def maxmin():
    print("Ingrese menos de 100 números. Cuándo haya terminado, ingrese un carácter.")
    numeros = []
    while len(numeros) < 100:
        try:
            numeros.append(int(input("> ")))
        except (ValueError, EOFError):
            break
        print(f"Has ingresado: {numeros[-1]}")
        if len(numeros) == 100:
            # The store is full: its prompt is shown, and nothing more read.
            print("> ", end="")
    menor, mayor = (min(numeros), max(numeros)) if numeros else (0, 0)
    print(f"Número más chico: {menor}\nNúmero más grande: {mayor}")
    return 0


if __name__ == "__main__":
    modo = sys.argv[1]
    if modo == "multiplo_sin_bufer":
        if os.environ.get("PYTHONUNBUFFERED"):
            print("sin búfer")
        sys.exit(multiplo())
    if modo in ("multiplo", "maxmin"):
        sys.exit(multiplo() if modo == "multiplo" else maxmin())
    sys.exit(login() if modo == "login" else narrador(modo == "narrador_desordenado"))
