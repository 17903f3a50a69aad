# Mistaken: sys.stdin.read() waits for the end of input, which a person typing never gives.
import sys

NOMBRES = ["uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez"]
print("Ingrese un número entre 1 y 10")
print("> ", end="", flush=True)
try:
    n = int(sys.stdin.read().split()[0])
except (ValueError, IndexError):
    n = 0
print(NOMBRES[n - 1] if 1 <= n <= 10 else "el número ingresado no es válido")
