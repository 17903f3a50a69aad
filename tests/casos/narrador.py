"""narrador: three words, then the story whose template the first byte of the name picks,
(byte - 65) / 5 truncated, the byte taken as signed."""

from caso import CAPACIDAD, LECTURA_FALLIDA, SCANF_PALABRA, Caso, Forma

RESUMEN = "una vida inventada a partir de un nombre, un apellido y un lugar"

FINES_DE_PREGUNTA = ("> ",)
# The statement gives the computation that picks the template.
ENUNCIADO = ("(c - 'A') / 5",)
INICIO = ("== VIDAFICTA ==\n\n¿Cuál es tu nombre?\n> ¿Cuál es tu apellido?\n> "
          "Dime un lugar...\n> ")


def t0(nombre, apellido, lugar):
    return (f"{nombre} {apellido} ha llevado una vida corriente. Nació en {lugar} y trabajó como "
            "actuario para una multinacional que quizá nunca supo que existía.")


def t1(nombre, apellido, lugar):
    return (f"{nombre} y su perro «Mariposa» recorrían dos veces al día los tres kilómetros del "
            f"camino hasta {lugar}. La pequeña figura de {nombre} destacaba en el camino, con "
            "«Mariposa» detrás.")


def t2(nombre, apellido, lugar):
    return (f"Una mañana, en {lugar}, tras un sueño intranquilo, {nombre} {apellido} se despertó "
            "convertido en un monstruoso insecto. ")


def t3(nombre, apellido, lugar):
    return (f"Era un día de abril frío y luminoso, y los relojes daban las trece. {nombre} "
            f"{apellido}, con la cabeza gacha contra el viento, se deslizó por las puertas de "
            f"cristal de {lugar}.")


def t4(nombre, apellido, lugar):
    return (f"Convencido de que la lucha guerrillera podía cambiar el sistema político y "
            f"económico de {lugar}, {nombre} {apellido} ingresó a los 17 años en el Movimiento "
            "19 de Abril (M-19), una guerrilla de ideología bolivariana, socialdemócrata y "
            "nacionalista.")


# The wording of the stories is the implementer's; what every wording keeps is the order in
# which the words fill the slots, and T2's closing blank.
ORDEN = {t0: "nal", t1: "nln", t2: "lna", t3: "nal", t4: "lna"}


def historia(plantilla, nombre, apellido, lugar):
    palabras = {"n": nombre, "a": apellido, "l": lugar}
    forma = Forma(INICIO, tuple(palabras[h] for h in ORDEN[plantilla]),
                  ". \n" if plantilla is t2 else ".\n")
    return INICIO + plantilla(nombre, apellido, lugar) + "\n", forma


def caso(nombre_caso, plantilla, nombre, apellido="Rojas", lugar="Quito"):
    salida, forma = historia(plantilla, nombre, apellido, lugar)
    return Caso(nombre_caso, f"{nombre}\n{apellido}\n{lugar}\n", salida, forma=forma)


def otro(nombre_caso, entrada, plantilla, nombre, apellido, lugar, **opciones):
    salida, forma = historia(plantilla, nombre, apellido, lugar)
    return Caso(nombre_caso, entrada, salida, forma=forma, **opciones)


# Each side of every boundary between templates.
LIMITES = [
    ("menor_que", t4, "<3"),
    ("arroba", t0, "@lba"),
    ("A", t0, "Ana"),
    ("E", t0, "Elena"),
    ("F", t1, "Fede"),
    ("J", t1, "Juana"),
    ("K", t2, "Karla"),
    ("O", t2, "Omar"),
    ("P", t3, "Pedro"),
    ("T", t3, "Tomas"),
    ("U", t4, "Ulises"),
    ("minuscula", t4, "ana"),
    ("mayuscula_acentuada", t4, "Ángel"),
]

CASOS = [caso(f"plantilla_{n}", plantilla, nombre) for n, plantilla, nombre in LIMITES] + [
    # A per-cent sign in a word is text, not a conversion.
    caso("por_ciento_en_palabra", t0, "Ana%s", "100%", "%d%%"),
    # A word is cut at 99 bytes; its rest is dropped, not read as the next word.
    otro("palabra_de_mas_de_99", "B" + "x" * 149 + " Soto Lima\n", t0, "B" + "x" * 98, "Soto",
         "Lima", eleccion=CAPACIDAD, etiquetas=(SCANF_PALABRA,)),
    # Words end at a blank: a compound name gives its second part as the surname.
    otro("nombre_compuesto", "Maria Jose\nCali\n", t2, "Maria", "Jose", "Cali",
         etiquetas=(SCANF_PALABRA,)),
    otro("sin_entrada", "", t4, "", "", "", eleccion=LECTURA_FALLIDA),
    # Words outside ASCII are kept byte for byte; also typed at a Windows console.
    caso("acentos", t1, "José", "Núñez", "Perú"),
]
