"""espaciado: one line of at most 99 bytes, written back with a blank between every two
neighbouring non-blank bytes; the line end read is one of those bytes."""

from caso import BYTES_C, Caso

RESUMEN = "escribe una línea con un blanco entre cada dos caracteres que no son blancos"

INICIO = "Escriba un texto.\n> "
FINES_DE_PREGUNTA = ("> ",)
# Only the blank is a blank: a tab is spaced apart as any other byte.
EJEMPLOS = ("a <tab> b ", "a  b ", "h o l a m u n d o ")


def dialogo(resultado):
    return INICIO + resultado + "\n"


CASOS = [
    Caso("dos_palabras", "hola mundo\n", dialogo("h o l a m u n d o \n")),
    Caso("dos_blancos", "a  b\n", dialogo("a  b \n")),
    Caso("tabulador", "a\tb\n", dialogo("a \t b \n")),
    Caso("linea_vacia", "\n", dialogo("\n")),
    # Bytes, not letters: the two bytes of é are split.
    Caso("letra_acentuada", "é\n", b"Escriba un texto.\n> \xc3 \xa9 \n\n", etiquetas=(BYTES_C,)),
    Caso("cancion", "canción\n", b"Escriba un texto.\n> c a n c i \xc3 \xb3 n \n\n",
         etiquetas=(BYTES_C,)),
    Caso("sin_fin_de_linea", "abc", dialogo("a b c")),
    # 99 bytes fill the buffer: the line end stays unread and the last byte gets no blank.
    Caso("linea_de_99", "x" * 99 + "\n", dialogo(" ".join("x" * 99))),
    Caso("linea_de_98", "z" * 98 + "\n", dialogo(" ".join("z" * 98) + " \n")),
    Caso("solo_la_primera_linea", "ab\ncd\n", dialogo("a b \n")),
    Caso("sin_entrada", "", dialogo(""),
         eleccion="lo que se escribe si la entrada termina antes de cualquier texto"),
]
