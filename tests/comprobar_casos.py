#!/usr/bin/env python3
"""comprobar given case files made to do harm, as a teacher's folder passed around might be:
each is written to a fresh --casos folder and comprobar is run on it. A file that names
anything outside the case's folder, or anything through a link, or breaks the format, is
refused whole before any case runs, with a message naming the file, the case and the field,
and nothing outside is touched; text from a file, like a program's output, reaches the terminal
only in its visible form; each case has its own folder as HOME.

    comprobar_casos.py [--emulador CMD] --sistema linux|windows COMPROBAR AYUDANTE
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
from dataclasses import dataclass, field

from ejecucion import FALLOS_DE_WINE, TOPE, como_en_linux, en_el_informe, entorno, informe

# What the case file is called, and so the program comprobar is asked for.
PROGRAMA = "prueba"
ARCHIVO = f"{PROGRAMA}.json"
# A case the helper passes: it copies its input, none.
BASE = {"nombre": "uno", "entrada": "", "salida": "", "estado": 0}
# Where a file that escaped its case's folder would land, and a file there to protect.
FUERA = "FUERA"
VICTIMA = "FUERA/victima"
# Where the first case is named in every message about it.
EN_EL_CASO = f"{ARCHIVO}: caso 1 («uno»), campo "
# Beyond what comprobar keeps of a stream (64 MiB): what the helper's "desborda" writes.
DESBORDE = 65 << 20


def tabla(*casos, **resto):
    return {"programa": PROGRAMA, "resumen": "copia su entrada",
            "casos": [dict(BASE, **c) for c in casos], **resto}


@dataclass
class Hostil:
    nombre: str
    contenido: "dict | bytes"  # the case file: a table, or its bytes
    estado: int                # comprobar's exit status
    lineas: list               # texts its output must hold; ⏎ is a line end as shown
    # comprobar's arguments after --casos; AYUDANTE stands for the helper.
    orden: list = field(default_factory=lambda: [PROGRAMA, "AYUDANTE", "eco"])
    solo: "str | None" = None
    archivo: str = ARCHIVO
    # The most memory comprobar may take, in MiB.
    memoria: "int | None" = None
    # The mode of the case folder, its file's the same without execute.
    modo: "int | None" = None


def rechazado(nombre, cambio, campo, que):
    """A file whose one case, the base changed by `cambio`, is refused for `campo`."""
    return Hostil(nombre, tabla(cambio), 2, [EN_EL_CASO + f"«{campo}»: " + que])


# Names that leave the case's folder, reach something through a link, or mean something else
# on Windows: each refused for its field, whatever the system.
NOMBRES = [
    rechazado("archivo_absoluto", {"archivos": {"/FUERA/escrito": "x"}}, "archivos",
              "«/FUERA/escrito» es una ruta absoluta"),
    rechazado("archivo_arriba", {"archivos": {"../escrito": "x"}}, "archivos",
              "«../escrito» tiene la parte «..»"),
    rechazado("archivo_parte_vacia", {"archivos": {"a//b": "x"}}, "archivos",
              "«a//b» tiene una parte vacía"),
    rechazado("archivo_sin_nombre", {"archivos": {"": "x"}}, "archivos", "un nombre vacío"),
    rechazado("archivo_punto", {"archivos": {"a/./b": "x"}}, "archivos",
              "«a/./b» tiene la parte «.»"),
    rechazado("archivo_barra_invertida", {"archivos": {"..\\escrito": "x"}}, "archivos",
              "«..\\\\escrito» tiene un carácter que Windows no admite"),
    rechazado("archivo_en_unidad", {"archivos": {"C:escrito": "x"}}, "archivos",
              "«C:escrito» tiene un carácter que Windows no admite"),
    rechazado("archivo_dispositivo", {"archivos": {"sub/nul.txt": "x"}}, "archivos",
              "«sub/nul.txt» es el nombre de un dispositivo en Windows"),
    rechazado("archivo_bajo_enlace", {"archivos": {"d/escrito": "x"}, "enlaces": {"d": "/FUERA"}},
              "archivos", "«d/escrito» está dentro de «d», que no es una carpeta"),
    rechazado("enlace_arriba", {"enlaces": {"../enlace": "/"}}, "enlaces",
              "«../enlace» tiene la parte «..»"),
    rechazado("fifo_absoluta", {"fifos": ["/FUERA/fifo"]}, "fifos",
              "«/FUERA/fifo» es una ruta absoluta"),
    rechazado("modo_absoluto", {"permisos": {"/FUERA/victima": 0o777}}, "permisos",
              "«/FUERA/victima» es una ruta absoluta"),
    rechazado("modo_de_enlace", {"enlaces": {"l": "/FUERA/victima"}, "permisos": {"l": 0o777}},
              "permisos", "«l» es un enlace"),
    rechazado("modo_bajo_enlace", {"enlaces": {"d": "/FUERA"}, "permisos": {"d/victima": 0o777}},
              "permisos", "«d/victima» está dentro de «d», que no es una carpeta"),
    rechazado("nombre_repetido", {"archivos": {"x": "1"}, "fifos": ["x"]}, "fifos",
              "«x» ya lo nombra otro campo"),
]

# Fields of the wrong type or out of range: none becomes another value.
VALORES = [
    rechazado("estado_2_63", {"estado": 2 ** 63}, "estado",
              "debe ser un entero de 0 a 255; es 9223372036854775808"),
    rechazado("estado_medio", {"estado": 0.5}, "estado", "debe ser un entero de 0 a 255; es 0.5"),
    rechazado("estado_enorme", {"estado": 1e300}, "estado", "debe ser un entero de 0 a 255"),
    rechazado("estado_negativo", {"estado": -1}, "estado", "debe ser un entero de 0 a 255; es -1"),
    rechazado("estado_256", {"estado": 256}, "estado", "debe ser un entero de 0 a 255; es 256"),
    rechazado("estado_texto", {"estado": "0"}, "estado", "debe ser un entero de 0 a 255"),
    rechazado("modo_negativo", {"archivos": {"f": "x"}, "permisos": {"f": -1}}, "permisos",
              "debe ser un entero de 0 a 07777; es -1"),
    rechazado("modo_2_40", {"archivos": {"f": "x"}, "permisos": {"f": 2 ** 40}}, "permisos",
              "debe ser un entero de 0 a 07777; es 1099511627776"),
    rechazado("entrada_numero", {"entrada": 5}, "entrada", "debe ser un texto"),
    rechazado("hex_impar", {"entrada": {"hex": "abc"}}, "entrada",
              "«hex» debe ser un número par de cifras hexadecimales"),
    rechazado("hex_no_hex", {"salida": {"hex": "zz"}}, "salida",
              "«hex» debe ser un número par de cifras hexadecimales"),
    rechazado("solo_otro", {"solo": "mac"}, "solo", "debe ser «linux» o «windows», no «mac»"),
    rechazado("fifos_texto", {"fifos": "x"}, "fifos", "debe ser una lista"),
    rechazado("archivos_lista", {"archivos": ["x"]}, "archivos", "debe ser un objeto"),
    rechazado("entorno_ajeno", {"entorno": {"LD_PRELOAD": "{carpeta}/x.so"}}, "entorno",
              "un caso solo puede dar LOGIN_CONFIG, no «LD_PRELOAD»"),
    rechazado("cuenta_numero", {"cuenta": {"usuario": 1}}, "cuenta", "debe ser un texto"),
    Hostil("nombre_vacio", tabla({"nombre": ""}), 2,
           [f"{ARCHIVO}: caso 1 («»), campo «nombre»: está vacío"]),
    rechazado("huecos_texto", {"forma": {"prefijo": "", "huecos": "x", "final": ""}}, "huecos",
              "debe ser una lista"),
    rechazado("campo_desconocido", {"estados": 0}, "estados",
              "no es un campo de un archivo de casos"),
]


def profundo(niveles):
    return b"[" * niveles + b"]" * niveles


# The file as a whole.
ARCHIVOS = [
    Hostil("casos_objeto", {"programa": PROGRAMA, "resumen": "r", "casos": dict(BASE)}, 2,
           [f"{ARCHIVO}: campo «casos»: debe ser una lista"]),
    Hostil("no_es_json", b'{"programa": ', 2, [f"{ARCHIVO}: no es JSON válido"]),
    # A number past a double's range is refused by the reader apart from its syntax errors.
    Hostil("numero_enorme", b'{"programa": "x", "resumen": 1E99999}', 2,
           [f"{ARCHIVO}: no es JSON válido (un número demasiado grande)"]),
    Hostil("programa_ajeno", dict(tabla({}), programa="otro"), 2,
           [f"{ARCHIVO}: campo «programa»: dice «otro» y el archivo se llama «{ARCHIVO}»"]),
    Hostil("casos_repetidos", tabla({}, {}), 2,
           [f"{ARCHIVO}: caso 2 («uno»), campo «nombre»: otro caso se llama igual"]),
    Hostil("cinco_megas", tabla({"entrada": "x" * (5 << 20), "salida": ""}), 2,
           [f"{ARCHIVO} pasa de 4 MiB"]),
    # Under the size limit, nested two million deep: refused before it is parsed.
    Hostil("dos_millones_de_niveles", profundo(2_000_000), 2,
           [f"{ARCHIVO}: anida listas u objetos a más de 8 niveles"], memoria=300),
    Hostil("treinta_millones_de_niveles", profundo(30_000_000), 2, [f"{ARCHIVO} pasa de 4 MiB"],
           memoria=300),
    # The nesting is counted outside strings alone, and a string ends at its first unescaped
    # quote: brackets after an escaped quote are text, and after an escaped backslash they
    # are not.
    Hostil("corchetes_en_un_texto", tabla({}, resumen='"' + "[{" * 9 + "\\"), 0, ["[bien] uno"]),
    Hostil("barra_al_final_de_un_texto",
           b'{"resumen": "x\\\\", "casos": ' + profundo(9) + b'}', 2,
           [f"{ARCHIVO}: anida listas u objetos a más de 8 niveles"]),
]

# Control sequences that, printed raw, set the window's title, clear the screen or forge a line.
TITULO = "\u001b]0;titulo\u0007"
BORRA = "\u001b[2J"
FALSO = "caso\u001b[1A\u001b[2K\r[bien] todo_bien"
# Characters a terminal shows as nothing, or that reorder the text after them.
INVISIBLES = "a\u202eb\u2066c\u2069d\u200be\u200ff\ufeffg\u2028h\u2029i\U000e0041j"
INVISIBLES_A_LA_VISTA = ("a\\u{202E}b\\u{2066}c\\u{2069}d\\u{200B}e\\u{200F}f\\u{FEFF}g"
                         "\\u{2028}h\\u{2029}i\\u{E0041}j")

TEXTOS = [
    Hostil("textos_de_la_tabla",
           tabla({"nombre": FALSO, "eleccion": TITULO, "salida": "otra\n",
                  "cuenta": {"usuario": BORRA, "clave": "x"}}, resumen=BORRA), 0,
           ["usuario \\x1B[2J, contraseña x.",
            "prueba: \\x1B[2J; se espera la salida de",
            "[elección] caso\\x1B[1A\\x1B[2K\\r[bien] todo_bien: distinta; depende de una elección "
            "(\\x1B]0;titulo\\x07); no cuenta"]),
    Hostil("lista", tabla({}, resumen=TITULO + INVISIBLES), 0,
           [f"prueba  \\x1B]0;titulo\\x07{INVISIBLES_A_LA_VISTA}", "        (1 casos)"],
           orden=["--lista"]),
    # A program's output, in the diff, and the case file's name in a message.
    Hostil("salida_invisible", tabla({"entrada": INVISIBLES + "\n", "salida": "otra\n"}), 1,
           [f"+{INVISIBLES_A_LA_VISTA}⏎", f"entrada: {INVISIBLES_A_LA_VISTA}⏎"]),
    Hostil("archivo_invisible", tabla({"entrada": 5}, programa=PROGRAMA + INVISIBLES), 2,
           [f"{PROGRAMA}{INVISIBLES_A_LA_VISTA}.json: caso 1 («uno»), campo «entrada»"],
           orden=[PROGRAMA + INVISIBLES, "AYUDANTE", "eco"],
           archivo=PROGRAMA + INVISIBLES + ".json", solo="linux"),
    Hostil("programa_de_control", tabla({}, programa=PROGRAMA + TITULO), 0,
           [f"{PROGRAMA}\\x1B]0;titulo\\x07: copia su entrada; se espera la salida de"],
           orden=[PROGRAMA + TITULO, "AYUDANTE", "eco"], archivo=PROGRAMA + TITULO + ".json",
           solo="linux"),
    # Cut at the cap: how much arrived, not how much was kept. A line waits to be typed, so
    # that its input never ends and nothing stops it before the cap: it never reads.
    Hostil("desborde", tabla({"entrada": "x\n"}), 1,
           [f"se esperaban 0 bytes y llegaron {DESBORDE}, de los que se guardaron los primeros "
            f"{64 << 20})", f"({DESBORDE - 300} bytes más)"],
           orden=["--tiempo", "120", PROGRAMA, "AYUDANTE", "desborda"]),
]

# What a case file may do: folders inside the case's, the folder's own mode, a HOME of its own.
BIEN = [
    Hostil("carpetas_dentro",
           tabla({"archivos": {"sub/dentro/f.txt": "x", "g.txt": {"hex": "00ff"}},
                  "permisos": {"sub": 0o700, "sub/dentro/f.txt": 0o600, ".": 0o700}}),
           0, ["[bien] uno"]),
    Hostil("casa", tabla({"entrada": "", "salida": "HOME es la carpeta del caso\n"}), 0,
           ["[bien] uno"], orden=[PROGRAMA, "AYUDANTE", "casa"]),
    # A course's shared folder, made under umask 002: its group may write it, as is usual.
    Hostil("carpeta_del_grupo", tabla({}), 0, ["[bien] uno"], solo="linux", modo=0o775),
]

# Bytes a terminal would obey, and characters it would show as nothing or that reorder text.
OBEDECIDOS = ({chr(c) for c in range(0x20)} - {"\n"}) | {chr(0x7F)} | \
    {chr(c) for c in range(0x80, 0xA0)} | \
    {chr(c) for r in ((0x200B, 0x200F), (0x2028, 0x202E), (0x2060, 0x2064), (0x2066, 0x2069),
                      (0xFEFF, 0xFEFF), (0xE0000, 0xE007F)) for c in range(r[0], r[1] + 1)}


def a_la_vista(salida, windows):
    """What in comprobar's output a terminal would not just show."""
    try:
        texto = salida.decode("utf-8")
    except UnicodeDecodeError as e:
        return [f"not UTF-8 at byte {e.start}"]
    raros = sorted({c for c in como_en_linux(texto, windows) if c in OBEDECIDOS})
    return [f"raw {[hex(ord(c)) for c in raros]} in the output"] if raros else []


def contenido(e, fuera):
    if isinstance(e.contenido, bytes):
        return e.contenido
    datos = json.dumps(e.contenido, ensure_ascii=False).replace("/FUERA", fuera)
    return datos.encode("utf-8")


def correr_con_memoria(orden, env, emulador):
    """Runs `orden`, its output captured, run again when Wine itself failed it (as correr does);
    the exit status, the output and the peak memory in MiB of the process and whatever it
    waited for."""
    for _ in range(3):
        with tempfile.TemporaryFile() as salida:
            p = subprocess.Popen(orden, stdout=salida, stderr=subprocess.STDOUT, env=env)
            reloj = threading.Timer(TOPE, p.kill)
            reloj.start()
            _, estado, uso = os.wait4(p.pid, 0)
            reloj.cancel()
            p.returncode = os.waitstatus_to_exitcode(estado)
            salida.seek(0)
            datos = salida.read()
        senal = FALLOS_DE_WINE.get(p.returncode)
        if not (emulador and senal and senal in datos):
            break
    return p.returncode, datos, uso.ru_maxrss // 1024


def afuera(temporal, fuera):
    """What was made or changed outside the case's folder."""
    cambios = []
    sueltos = sorted(p.name for p in temporal.iterdir() if p.name not in ("casos", "fuera"))
    if sueltos:
        cambios.append(f"made beside the case folders: {sueltos}")
    dentro = sorted(p.name for p in fuera.iterdir())
    if dentro != ["victima"]:
        cambios.append(f"the outside folder holds {dentro}")
    victima = fuera / "victima"
    if victima.read_bytes() != b"mia\n" or (os.name == "posix" and
                                             victima.stat().st_mode & 0o7777 != 0o600):
        cambios.append(f"the outside file was changed (mode {victima.stat().st_mode & 0o7777:o})")
    return cambios


def probar(e, a, windows):
    with tempfile.TemporaryDirectory() as t:
        temporal = pathlib.Path(t).resolve()
        casos, fuera = temporal / "casos", temporal / "fuera"
        casos.mkdir()
        fuera.mkdir()
        (fuera / "victima").write_bytes(b"mia\n")
        os.chmod(fuera / "victima", 0o600)
        (casos / e.archivo).write_bytes(contenido(e, str(fuera)))
        if e.modo is not None:
            os.chmod(casos / e.archivo, e.modo & 0o666)
            os.chmod(casos, e.modo)
        env = entorno(a.emulador)
        if not windows:
            # The run folders are made here, so that one escaping its folder is seen. (Wine
            # keeps its server's socket there, and a Windows program its temporary files
            # elsewhere.)
            env["TMPDIR"] = str(temporal)
        resto = [a.ayudante if x == "AYUDANTE" else x for x in e.orden]
        # --lista comes first, its folder after it.
        primero = resto[:1] if resto[:1] == ["--lista"] else []
        orden = a.emulador.split() + [a.comprobar] + primero + ["--casos", str(casos)] + \
            resto[len(primero):]
        estado, salida, memoria = correr_con_memoria(orden, env, a.emulador)
        fallos = []
        if estado != e.estado:
            fallos.append(f"exit status {estado}, expected {e.estado}")
        texto = como_en_linux(salida.decode("utf-8", "replace"), windows)
        fin = "\\r\\n" if windows else "\\n"
        fallos += [f"no {x!r} in the output" for x in e.lineas
                   if not en_el_informe(x.replace("/FUERA", str(fuera)).replace("⏎", fin), texto)]
        fallos += a_la_vista(salida, windows)
        if e.memoria is not None and memoria > e.memoria:
            fallos.append(f"took {memoria} MiB, more than {e.memoria}")
        fallos += afuera(temporal, fuera)
        if len(texto) > 4000:
            texto = texto[:2000] + "\n[…]\n" + texto[-2000:]
        return [f"{e.nombre}: " + "; ".join(fallos) + "\n" + texto] if fallos else []


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("--sistema", choices=["linux", "windows"], required=True)
    p.add_argument("comprobar")
    p.add_argument("ayudante")
    a = p.parse_args()
    windows = a.sistema == "windows"
    hostiles = [e for e in NOMBRES + VALORES + ARCHIVOS + TEXTOS + BIEN
                if e.solo in (None, a.sistema)]
    fallos = [f for e in hostiles for f in probar(e, a, windows)]
    return informe(fallos, len(hostiles))


if __name__ == "__main__":
    sys.exit(main())
