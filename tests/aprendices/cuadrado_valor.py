# cuadrado_valor in Python: square returns it, the caller writes it.
def square(n):
    return n * n


print("Ingrese un número.")
try:
    n = int(input("> "))
except (ValueError, EOFError):
    n = 0
print(f"\nEl cuadrado de {n} es {square(n)}.")
