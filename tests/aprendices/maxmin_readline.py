# maxmin in Python reading with sys.stdin.readline(), each prompt flushed by hand.
import sys

print("Ingrese menos de 100 números. Cuándo haya terminado, ingrese un carácter.")
print("> ", end="", flush=True)
numeros = []
while len(numeros) < 100:
    try:
        numeros.append(int(sys.stdin.readline()))
    except ValueError:
        break
    print(f"Has ingresado: {numeros[-1]}")
    print("> ", end="", flush=True)
menor, mayor = (min(numeros), max(numeros)) if numeros else (0, 0)
print(f"Número más chico: {menor}\nNúmero más grande: {mayor}")
