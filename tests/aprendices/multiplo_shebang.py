#!/usr/bin/env python3
# multiplo in Python, run as ./multiplo_shebang.py through its first line.
def leer(pregunta):
    try:
        return int(input(pregunta))
    except (ValueError, EOFError):
        return 0


print("Inserte un número")
a = leer("> ")
print("Inserte otro número")
b = leer("> ")
es = a == 0 if b == 0 else a % b == 0
print(f"{a} es múltiplo de {b}" if es else f"{a} NO es múltiplo de {b}")
