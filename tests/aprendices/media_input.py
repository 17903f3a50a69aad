# media in Python: floats are double here, and 0/0 is caught and written as C writes it.
print("Ingrese hasta 2 datos (ingrese 0 para terminar)")
datos = []
while len(datos) < 2:
    try:
        x = float(input("> "))
    except (ValueError, EOFError):
        break
    if x == 0:
        break
    datos.append(x)
print(f"La media de todos los datos es: {sum(datos) / len(datos):.2f}" if datos
      else "La media de todos los datos es: -nan")
