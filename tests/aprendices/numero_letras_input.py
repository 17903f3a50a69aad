# numero_letras in Python: the line must be a number, and what is not is refused.
NOMBRES = ["uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez"]
print("Ingrese un número entre 1 y 10")
try:
    n = int(input("> "))
except (ValueError, EOFError):
    n = 0
print(NOMBRES[n - 1] if 1 <= n <= 10 else "el número ingresado no es válido")
