"""One transcript case: the bytes typed, the whole output expected, the exit status.

Texts are str (written as UTF-8) or bytes. Write them for Linux: on Windows, CRLF is typed for
every LF, and CRLF and "-nan(ind)" are expected (comprobar's rules; ejecucion.py types the same
for the other runners). The tables are exported
as data files for `comprobar`, the tool that checks a learner's program against them, and
every Spanish text below (a choice, a summary) is shown to that learner.
"""

from dataclasses import dataclass, field


@dataclass
class Caso:
    nombre: str
    entrada: "str | bytes"
    salida: "str | bytes"
    estado: int = 0
    # Files made in a fresh folder, the program's working folder, before the run.
    archivos: dict = field(default_factory=dict)
    # Environment added for the run; "{carpeta}" in a value names that folder.
    entorno: dict = field(default_factory=dict)
    # FIFOs made in that folder, which nobody writes.
    fifos: tuple = ()
    # Symbolic links made in that folder: name to target.
    enlaces: dict = field(default_factory=dict)
    # Modes set after the files are made: name (or "." for the folder itself) to mode.
    permisos: dict = field(default_factory=dict)
    # The one system the case is for ("linux" or "windows"), or None for both.
    solo: "str | None" = None
    # Slow on purpose (a hash at full strength): its transcript runs, the hostile inputs do not.
    lento: bool = False
    # What the behaviour leaves to the implementer and this case pins down, in Spanish: a
    # learner's program may differ here, so `comprobar` reports the case apart.
    eleccion: "str | None" = None
    # The account "{usuario}" and "{clave}" in the texts stand for, unless the learner names
    # another.
    cuenta: "dict | None" = None
    # When the last line's wording is the implementer's: what any wording must keep.
    forma: "Forma | None" = None
    # The program asks nothing before it reads: no prompt is looked for before each line.
    sin_preguntas: bool = False
    # The prompt of an answer a program hides at a terminal: there it writes the line end the
    # echo would have shown, right after the prompt, so the output with one line end after each
    # such prompt is accepted too.
    oculta: "str | None" = None
    # What it tests beyond the dialogue, from ETIQUETAS: a learner's program in a language
    # the tag does not count in (CUENTAN_EN) has these cases reported apart.
    etiquetas: tuple = ()
    # The case is about the end of input: the program may wait past the last line typed for
    # it. In any other case whose input ends with a whole line, that wait is a fault.
    fin_de_entrada: bool = False


@dataclass
class Forma:
    """The output is `prefijo`, then one line holding `huecos` in this order, ending in `final`."""
    prefijo: str
    huecos: tuple
    final: str


# What a case may test of C itself rather than of the exercise, in Spanish, for the learner.
ENTEROS_C = "enteros_de_32_bits"
REALES_C = "reales_de_precision_simple"
SCANF_LINEA = "scanf_varias_en_una_linea"
SCANF_HEX = "scanf_hexadecimal"
SCANF_PALABRA = "scanf_palabra"
SCANF_INF = "scanf_inf_y_nan"
SCANF_RESTO = "scanf_deja_el_resto"
BYTES_C = "bytes_y_no_letras"
NAN_C = "nan_de_c"
EMPATE_C = "printf_empates"
ETIQUETAS = {
    ENTEROS_C: "los enteros de 32 bits de C, que dan la vuelta al pasarse",
    REALES_C: "los reales de precisión simple (float) de C",
    SCANF_LINEA: "que scanf toma varias respuestas de una misma línea",
    SCANF_HEX: "cómo lee scanf un número hexadecimal",
    SCANF_PALABRA: "que scanf(\"%s\") lee una palabra y no la línea entera",
    SCANF_INF: "que scanf lee inf y nan como números",
    SCANF_RESTO: "que scanf deja sin leer lo que sigue al número en su línea",
    BYTES_C: "que C cuenta bytes y no letras (una ñ o una ó son dos)",
    NAN_C: "cómo escribe NaN la biblioteca de C, que cambia de una a otra (nan, -nan, -nan(ind))",
    EMPATE_C: "cómo redondea printf un empate, que cambia de una biblioteca de C a otra",
}
# The languages in which each tag's cases count: C's types hold in C++ too; what scanf reads is
# C's alone (C++'s cin reads neither 0x10, inf nor nan); how printf writes a NaN or a tie is
# the C library's, which differs between glibc, msvcrt and the UCRT, so it counts for no
# learner (only with --estricto, for our own programs). A tag not named here counts in C alone.
CUENTAN_EN = {
    ENTEROS_C: ("c", "c++"),
    REALES_C: ("c", "c++"),
    BYTES_C: ("c", "c++"),
    SCANF_LINEA: ("c",),
    SCANF_HEX: ("c",),
    SCANF_PALABRA: ("c",),
    SCANF_INF: ("c",),
    SCANF_RESTO: ("c",),
    NAN_C: (),
    EMPATE_C: (),
}

# What the behaviour leaves to the implementer, shared by several tables.
LECTURA_FALLIDA = "el valor con el que sigue el programa tras una lectura fallida"
CAPACIDAD = "la capacidad de una palabra y qué se hace con el resto de una más larga"


def a_bytes(texto):
    return texto if isinstance(texto, bytes) else texto.encode("utf-8")


def rellenar(caso, texto):
    """`texto` as bytes, the account's fields in place of their placeholders."""
    datos = a_bytes(texto)
    for campo, valor in (caso.cuenta or {}).items():
        datos = datos.replace(b"{" + campo.encode() + b"}", a_bytes(valor))
    return datos
