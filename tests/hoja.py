#!/usr/bin/env python3
"""The course platform's own round trip: comprobar --clase on a class as Moodle's "download all
submissions" gives it fills the grading worksheet downloaded beside it (--hoja, --hoja-llena),
in Spanish and in English, each written as the platform writes it; the filled one is read back
with Python's csv. --informes also writes the feedback zip, read back with zipfile and its
folders split as the platform's upload splits them.

    hoja.py [--emulador CMD] --sistema linux|windows COMPROBAR [HOLA MULTIPLO]

On Windows the students hand in executables: our own hola and multiplo.
"""

import argparse
import csv
import datetime
import json
import pathlib
import shutil
import sys
import tempfile
import zipfile

from ejecucion import TOPE, Comprobaciones, correr, entorno

HOLA = '#include <stdio.h>\nint main(void) { printf("Hola, mundo!\\n"); return 0; }\n'
MULTIPLO_PY = """a = int(input("Inserte un número\\n> "))
b = int(input("Inserte otro número\\n> "))
es = a == 0 if b == 0 else (b == -1 or a % b == 0)
print(f"{a} es múltiplo de {b}" if es else f"{a} NO es múltiplo de {b}")
"""

# The students: their folder's name, their participant number and, per system, what they hand
# in and the comments their row gets. hola weighs 3 and multiplo 1, so Ana's total is 7.5: the
# others' are what the class's JSON says, whatever a case is worth. Beto's name holds a "_",
# which the feedback zip's folder must not.
ANA = ("García López, Ana", "12345")
BETO = ("Pérez_Ruiz, Beto", "23456")
CARLA = ("Ruiz, Carla", "34567")
PESOS = "hola=3"


def entregas(sistema, hola, multiplo):
    if sistema == "windows":
        return {ANA: ({"hola.exe": pathlib.Path(hola)}, "hola: 10 de 10; multiplo: no entregado"),
                BETO: ({"hola.exe": "no es un programa", "multiplo.exe": pathlib.Path(multiplo)},
                       "hola: ERROR; multiplo: 10 de 10"),
                CARLA: ({"leeme.txt": "no entregué nada\n"},
                        "hola: no entregado; multiplo: no entregado")}
    return {ANA: ({"hola.c": HOLA}, "hola: 10 de 10; multiplo: no entregado"),
            BETO: ({"hola.py": 'print("Hola mundo")\n', "multiplo.py": MULTIPLO_PY}, None),
            CARLA: ({"hola.c": HOLA.replace(");", ")")}, "hola: no compila; multiplo: no entregado")}


def hacer_clase(carpeta, alumnos):
    for (nombre, numero), (archivos, _) in alumnos.items():
        destino = carpeta / f"{nombre}_{numero}_assignsubmission_file_"
        destino.mkdir(parents=True)
        for archivo, texto in archivos.items():
            if isinstance(texto, pathlib.Path):
                shutil.copy(texto, destino / archivo)
            else:
                (destino / archivo).write_text(texto, encoding="utf-8")


ES = {"id": "Identificador", "nota": "Calificación", "fecha": "Última modificación (calificación)",
      "comentarios": "Comentarios de retroalimentación", "maxima": "Calificación máxima",
      "otras": ["Nombre completo", "Dirección de correo", "Estado", "Última modificación (entrega)"],
      "participante": "Participante", "estado": "Enviado para calificar",
      "fecha_vista": "lunes, 28 de diciembre de 2026, 10:00"}
EN = {"id": "Identifier", "nota": "Grade", "fecha": "Last modified (grade)",
      "comentarios": "Feedback comments", "maxima": "Maximum grade",
      "otras": ["Full name", "Email address", "Status", "Last modified (submission)"],
      "participante": "Participant", "estado": "Submitted for grading",
      "fecha_vista": "Monday, 28 December 2026, 10:00 AM"}


def campo(texto, comillas):
    """A field as the writer quotes it: PHP's fputcsv (blanks too), every field, or only what
    must be."""
    debe = any(c in texto for c in ',"\r\n')
    if comillas == "todas" or debe or (comillas == "blancos" and (" " in texto or "\t" in texto)):
        return '"' + texto.replace('"', '""') + '"'
    return texto


def hoja(idioma, comillas, fin, bom, maxima, notas, comentarios, alumnos):
    """A worksheet as the platform writes it: a row per participant, one of them (99999) not in
    the class; `notas` are the grades already there."""
    cabecera = [idioma["id"], idioma["otras"][0], idioma["otras"][1], idioma["otras"][2],
                idioma["nota"], idioma["maxima"], idioma["otras"][3], idioma["fecha"]]
    if comentarios:
        cabecera.append(idioma["comentarios"])
    filas = [cabecera]
    for k, (nombre, numero) in enumerate(alumnos + [("Otro, Más", "99999")]):
        fila = [f"{idioma['participante']} {numero}", nombre, f"a{numero}@example.org",
                idioma["estado"], notas[k % len(notas)], maxima, idioma["fecha_vista"], "-"]
        if comentarios:
            fila.append("")
        filas.append(fila)
    texto = fin.join(",".join(campo(c, comillas) for c in f) for f in filas) + fin
    return ("\ufeff" if bom else "") + texto


# (name, language, quoting, line end, BOM, maximum grade, grades already there, comments
#  column, the students with a row, how the totals are written). Spanish as Moodle's PHP writes
# it; English with every field quoted, CR LF and a BOM; one whose grades show a dot with one
# decimal where its language would have a comma, which the cells decide, with no comments
# column and no row for Carla.
HOJAS = [
    ("es", ES, "blancos", "\n", False, "10,00", [""], True, [ANA, BETO, CARLA],
     lambda n: f"{n:.2f}".replace(".", ",")),
    ("en", EN, "todas", "\r\n", True, "10.00", [""], True, [ANA, BETO, CARLA],
     lambda n: f"{n:.2f}"),
    ("es_punto", ES, "necesarias", "\r\n", False, "10", ["8.5", "-"], False, [BETO, ANA],
     lambda n: f"{n:.1f}"),
]


def leer(ruta):
    with open(ruta, newline="", encoding="utf-8-sig") as f:
        return list(csv.reader(f))


def corto(n, separador):
    """A mark as the comments write it: "7,5", "10"."""
    return f"{n:.2f}".rstrip("0").rstrip(".").replace(".", separador)


def de_la_clase(datos, alumnos, separador):
    """Each student's total and comments as the class's JSON has their marks."""
    r = {}
    for a in datos["alumnos"]:
        clave = (a["nombre"], a["identificador"])
        dados = alumnos.get(clave, (None, None))[1]
        partes = [f"{p}: {corto(v['nota'], separador)} de 10" if v["estado"] == "comprobada"
                  else f"{p}: {v['celda']}" for p, v in a["programas"].items()]
        r[clave] = (a["nota"], dados or "; ".join(partes))
    return r


def comprobar_hoja(c, caso, original, llena, clase, antes, despues, salida):
    nombre, idioma, comillas, fin, bom, _, _, comentarios, con_fila, escrita = caso
    leida, dada = leer(llena), leer(original)
    c.comprobar(len(leida) == len(dada) and leida[0] == dada[0],
                f"{nombre}: the header or the rows changed:\n{dada}\n{leida}")
    crudo = pathlib.Path(llena).read_bytes()
    lineas = crudo.split(fin.encode())
    c.comprobar(crudo.startswith(b"\xef\xbb\xbf") == bom and crudo.endswith(fin.encode()) and
                (fin == "\r\n" or b"\r" not in crudo) and len(lineas) == len(dada) + 1,
                f"{nombre}: not written as the worksheet was (BOM, line ends): {crudo[:80]!r}")
    donde = {k: dada[0].index(idioma[k]) for k in ("id", "nota", "fecha")}
    donde_c = dada[0].index(idioma["comentarios"]) if comentarios else None
    rellenas = {donde["nota"], donde["fecha"], donde_c}
    for k, (fila, antigua) in enumerate(zip(leida[1:], dada[1:]), 1):
        numero = antigua[donde["id"]].split()[-1]
        alumno = next((a for a in con_fila if a[1] == numero), None)
        if alumno is None:
            c.comprobar(fila == antigua and lineas[k] == original_linea(original, k, fin),
                        f"{nombre}: the row of a participant not in the class changed: {fila}")
            continue
        iguales = all(fila[i] == antigua[i] for i in range(len(fila)) if i not in rellenas)
        fecha = fila[donde["fecha"]]
        try:
            cuando = datetime.datetime.fromisoformat(fecha)
        except ValueError:
            cuando = None
        c.comprobar(iguales and fila[donde["nota"]] == escrita(clase[alumno][0]) and
                    cuando is not None and cuando.utcoffset() is not None and
                    antes <= cuando <= despues,
                    f"{nombre}: {alumno[0]}'s row: {fila} (from {antigua}), expected the grade "
                    f"{escrita(clase[alumno][0])} and a date between {antes} and {despues}")
        if comentarios:
            c.comprobar(fila[donde_c] == clase[alumno][1],
                        f"{nombre}: {alumno[0]}'s comments: {fila[donde_c]!r}, expected "
                        f"{clase[alumno][1]!r}")
        campos = crudos(lineas[k].decode("utf-8"))
        if comillas == "todas":
            c.comprobar(all(x.startswith('"') for x in campos if x),
                        f"{nombre}: a field written unquoted among quoted ones: {lineas[k]!r}")
        if comillas == "blancos":
            c.comprobar(campos[donde["fecha"]] == fecha and campos[donde["nota"]].startswith('"')
                        == ("," in fila[donde["nota"]]),
                        f"{nombre}: not quoted as the worksheet quotes: {lineas[k]!r}")
    sin = [a for a in clase if a not in con_fila]
    dicho = all(f"La hoja no tiene fila de {a[0]}" in salida for a in sin) and \
        (sin or "no tiene fila" not in salida)
    c.comprobar(dicho, f"{nombre}: students with no row not said as expected ({sin}):\n{salida}")


def crudos(linea):
    """A CSV line's fields as written, quotes and all."""
    r, actual, dentro = [], "", False
    for letra in linea:
        if letra == "," and not dentro:
            r.append(actual)
            actual = ""
            continue
        dentro = dentro != (letra == '"')
        actual += letra
    return r + [actual]


def original_linea(original, k, fin):
    texto = pathlib.Path(original).read_bytes()
    return texto.split(fin.encode())[k]


def ida_y_vuelta(c, base, env, emulador, alumnos):
    """Each worksheet filled by a run on the class, the pages and their zip with the first."""
    for i, caso in enumerate(HOJAS):
        nombre, idioma, comillas, fin, bom, maxima, notas, comentarios, con_fila, escrita = caso
        with tempfile.TemporaryDirectory() as t:
            t = pathlib.Path(t)
            hacer_clase(t / "clase", alumnos)
            original, llena = t / f"{nombre}.csv", t / f"{nombre}_llena.csv"
            original.write_bytes(hoja(idioma, comillas, fin, bom, maxima, notas, comentarios,
                                      con_fila).encode("utf-8"))
            informes = ["--informes", "informes"] if i == 0 else []
            antes = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
            r = correr(emulador.split() + base + ["--clase", "clase", "--pesos", PESOS,
                                                  "--hoja", original.name, "--hoja-llena",
                                                  llena.name, "--json", "c.json"] + informes,
                       emulador, capture_output=True, timeout=TOPE, cwd=t, env=env)
            despues = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(seconds=1)
            salida = r.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
            if not c.comprobar(r.returncode == 0 and llena.exists(),
                               f"{nombre}: status {r.returncode}:\n{salida}{r.stderr.decode()}"):
                continue
            separador = "," if "," in escrita(1.5) else "."
            clase = de_la_clase(json.loads((t / "c.json").read_text(encoding="utf-8")), alumnos,
                                separador)
            c.comprobar(clase.get(ANA, [None])[0] == 7.5 and len(clase) == 3 and
                        len({v[0] for v in clase.values()}) == 3,
                        f"{nombre}: the class is not the one this test means: {clase}")
            comprobar_hoja(c, caso, original, llena, clase, antes, despues, salida)
            if informes:
                retroalimentacion(c, t / "informes", t / "informes.zip", alumnos)


def retroalimentacion(c, carpeta, zip_, alumnos):
    """Every student's page, and nothing else, in the folder the upload matches them by: split
    on "_" into five, the second part their number, then assignfeedback and file; the page is
    the one --informes wrote for them."""
    if not c.comprobar(zip_.exists(), f"no feedback zip beside {carpeta}"):
        return
    with zipfile.ZipFile(zip_) as z:
        c.comprobar(z.testzip() is None, "the feedback zip is damaged")
        vistos = {}
        for entrada in z.infolist():
            partes = entrada.filename.split("/")
            trozos = partes[0].split("_", 4)
            bien = len(partes) == 2 and len(trozos) >= 4 and trozos[2:4] == ["assignfeedback",
                                                                            "file"]
            c.comprobar(bien and (entrada.filename.isascii() or entrada.flag_bits & 0x800),
                        f"not a feedback folder, or its name not flagged UTF-8: {entrada.filename}")
            vistos[trozos[1] if bien else entrada.filename] = (trozos[0], z.read(entrada))
    numeros = {numero: nombre for nombre, numero in alumnos}
    c.comprobar(set(vistos) == set(numeros),
                f"the zip's participants {sorted(vistos)}, expected {sorted(numeros)}")
    for numero, (nombre, pagina) in vistos.items():
        suya = carpeta / f"{numeros.get(numero, '?')}_{numero}_assignsubmission_file_informe.html"
        c.comprobar(suya.exists() and pagina == suya.read_bytes() and
                    nombre == numeros.get(numero, "").replace("_", " "),
                    f"{numero}: the zip's page is not the student's own, or its folder's name "
                    f"{nombre!r} is not theirs")


# (what is wrong, the worksheet's bytes or None for no worksheet option, extra options, what
#  the refusal must say and must not say). Refused before anything runs: no table is written.
def rechazos():
    cabecera = ",".join(["Identificador", "Nombre completo", "Calificación",
                         "Última modificación (calificación)"])
    sin_fecha = "Identificador,Calificación,Estado\nParticipante 12345,,\n"
    return [
        ("no last-modified column", sin_fecha.encode(), [],
         ["«Última modificación (calificación)»"], ["«Identificador»", "«Calificación»"]),
        ("comprobar's own CSV", b"identificador,alumno,hola,total\r\n12345,Ana,10,10\r\n", [],
         ["«Identificador»", "«Calificación»", "«Última modificación (calificación)»"], []),
        ("unclosed quote", (cabecera + '\n"Participante 12345,Ana,,-\n').encode(), [],
         ["comillas sin cerrar"], []),
        ("any bytes", bytes(range(256)) * 40, [], ["no tiene la columna"], []),
        ("no --hoja-llena", cabecera.encode(), ["--sin-llena"], ["--hoja y --hoja-llena"], []),
        ("out of 100, the class out of 10",
         hoja(ES, "blancos", "\n", False, "100,00", [""], True, [ANA]).encode(), [],
         ["califica sobre 100 y la clase sobre 10", "--sobre 100"], []),
    ]


def rechazar(c, base, env, emulador, alumnos):
    for que, bytes_, extra, dice, calla in rechazos():
        with tempfile.TemporaryDirectory() as t:
            t = pathlib.Path(t)
            hacer_clase(t / "clase", alumnos)
            (t / "h.csv").write_bytes(bytes_)
            hojas = ["--hoja", "h.csv"] + ([] if "--sin-llena" in extra else
                                           ["--hoja-llena", "llena.csv"])
            r = correr(emulador.split() + base + ["--clase", "clase"] + hojas, emulador,
                       capture_output=True, timeout=TOPE, cwd=t, env=env)
            error = r.stderr.decode("utf-8", "replace")
            c.comprobar(r.returncode == 2 and all(d in error for d in dice) and
                        not any(d in error for d in calla) and b"alumno " not in r.stdout and
                        not (t / "llena.csv").exists(),
                        f"{que}: status {r.returncode}, expected a refusal saying {dice}, not "
                        f"{calla}:\n{r.stdout.decode('utf-8', 'replace')}{error}")


def sin_plataforma(c, base, env, emulador, alumnos):
    """A class of plain folders has no participant numbers: a worksheet is refused, saying why,
    and its pages get no zip."""
    archivos = next(iter(alumnos.values()))[0]
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        for archivo, texto in archivos.items():
            (t / "clase" / "ana").mkdir(parents=True, exist_ok=True)
            destino = t / "clase" / "ana" / archivo
            if isinstance(texto, pathlib.Path):
                shutil.copy(texto, destino)
            else:
                destino.write_text(texto, encoding="utf-8")
        (t / "h.csv").write_text(hoja(ES, "blancos", "\n", False, "10,00", [""], True, [ANA]))
        r = correr(emulador.split() + base + ["--clase", "clase", "--hoja", "h.csv",
                                              "--hoja-llena", "llena.csv"],
                   emulador, capture_output=True, timeout=TOPE, cwd=t, env=env)
        c.comprobar(r.returncode == 2 and "número del participante" in r.stderr.decode(),
                    f"a worksheet for a class with no numbers: status {r.returncode}, "
                    f"{r.stderr.decode()}")
        r = correr(emulador.split() + base + ["--clase", "clase", "--informes", "informes"],
                   emulador, capture_output=True, timeout=TOPE, cwd=t, env=env)
        c.comprobar(r.returncode == 0 and (t / "informes").is_dir() and
                    not (t / "informes.zip").exists(),
                    f"pages of a class with no numbers: status {r.returncode}, zip "
                    f"{(t / 'informes.zip').exists()}: {r.stderr.decode()}")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--emulador", default="")
    p.add_argument("--sistema", choices=["linux", "windows"], required=True)
    p.add_argument("comprobar")
    p.add_argument("programas", nargs="*")
    a = p.parse_args()
    c = Comprobaciones()
    env = entorno(a.emulador)
    # Under Wine there is no isolation to be had: asked for without, as a teacher must.
    base = [a.comprobar] + (["--sin-aislamiento"] if a.sistema == "windows" else [])
    alumnos = entregas(a.sistema, *(a.programas or [None, None]))
    ida_y_vuelta(c, base, env, a.emulador, alumnos)
    rechazar(c, base, env, a.emulador, alumnos)
    sin_plataforma(c, base, env, a.emulador, alumnos)
    return c.informe()


if __name__ == "__main__":
    sys.exit(main())
