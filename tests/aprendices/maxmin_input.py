# maxmin in Python, one number a line: input("> ") before each.
print("Ingrese menos de 100 números. Cuándo haya terminado, ingrese un carácter.")
numeros = []
pregunta = "> "
while len(numeros) < 100:
    try:
        numeros.append(int(input(pregunta)))
    except (ValueError, EOFError):
        break
    print(f"Has ingresado: {numeros[-1]}")
if len(numeros) == 100:
    print("> ", end="")
menor, mayor = (min(numeros), max(numeros)) if numeros else (0, 0)
print(f"Número más chico: {menor}\nNúmero más grande: {mayor}")
