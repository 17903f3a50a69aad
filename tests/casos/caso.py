"""One transcript case: the bytes typed, the whole output expected, the exit status.

Texts are str (written as UTF-8) or bytes. Write them for Linux: on Windows the runners type
CRLF for every LF and expect CRLF and "-nan(ind)" (see ejecucion.py).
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


def a_bytes(texto):
    return texto if isinstance(texto, bytes) else texto.encode("utf-8")
