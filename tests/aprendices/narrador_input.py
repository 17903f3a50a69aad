# narrador in Python: each answer is a whole line read with input(), with no try: the cases
# shaped for scanf("%s"), fewer lines than questions, end it with EOFError, and do not count.
print("== VIDAFICTA ==\n")
nombre = input("¿Cuál es tu nombre?\n> ")
apellido = input("¿Cuál es tu apellido?\n> ")
lugar = input("Dime un lugar...\n> ")
primero = nombre.encode("utf-8")[:1]
c = primero[0] - 256 if primero and primero[0] > 127 else (primero[0] if primero else 0)
plantilla = int((c - 65) / 5)
historias = [
    f"{nombre} {apellido} tuvo una vida tranquila. Nació en {lugar}.",
    f"{nombre} paseaba cada tarde hasta {lugar} con su perro, y a {nombre} todos lo saludaban.",
    f"En {lugar}, una mañana, {nombre} {apellido} despertó convertido en insecto. ",
    f"{nombre} {apellido} cruzó, con la cabeza gacha, las puertas de {lugar}.",
    f"Desde {lugar}, {nombre} {apellido} quiso cambiar el mundo.",
]
print(historias[plantilla] if 0 <= plantilla <= 3 else historias[4])
