# narrador in Python: each answer is the next word typed, as scanf("%s") reads it, and the story
# is told in words of its own, keeping each template's order of the words and its ending.
import sys

pendientes = []


def palabra():
    while not pendientes:
        linea = sys.stdin.buffer.readline()
        if not linea:
            return ""
        pendientes.extend(linea.split())
    return pendientes.pop(0)[:99].decode("utf-8", "replace")


def pregunta(texto):
    sys.stdout.write(texto + "\n> ")
    sys.stdout.flush()
    return palabra()


sys.stdout.write("== VIDAFICTA ==\n\n")
nombre = pregunta("¿Cuál es tu nombre?")
apellido = pregunta("¿Cuál es tu apellido?")
lugar = pregunta("Dime un lugar...")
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
