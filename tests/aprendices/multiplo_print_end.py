# Mistaken: print(..., end="") is not flushed before readline(), so each "> " shows late.
import sys


def leer():
    try:
        return int(sys.stdin.readline())
    except ValueError:
        return 0


print("Inserte un número")
print("> ", end="")
a = leer()
print("Inserte otro número")
print("> ", end="")
b = leer()
es = a == 0 if b == 0 else a % b == 0
print(f"{a} es múltiplo de {b}" if es else f"{a} NO es múltiplo de {b}")
