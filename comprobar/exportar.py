#!/usr/bin/env python3
"""Exports case tables as the data files `comprobar` reads: one JSON file per program.

    exportar.py CARPETA_DE_TABLAS CARPETA_DE_SALIDA PROGRAMA...

Each file holds the program's summary and its cases, the tags they use with the languages each
counts in, and how the table's prompts end. A text that is valid UTF-8 is a JSON
string; any other is {"hex": "..."}, its bytes in hexadecimal. Fields left at their default are
left out.
"""

import dataclasses
import json
import pathlib
import runpy
import sys


def texto(valor):
    datos = valor if isinstance(valor, bytes) else valor.encode("utf-8")
    try:
        return datos.decode("utf-8")
    except UnicodeDecodeError:
        return {"hex": datos.hex()}


def caso(c):
    salida = {"nombre": c.nombre, "entrada": texto(c.entrada), "salida": texto(c.salida),
              "estado": c.estado}
    if c.archivos:
        salida["archivos"] = {k: texto(v) for k, v in c.archivos.items()}
    for campo in ("entorno", "enlaces", "permisos", "cuenta"):
        if getattr(c, campo):
            salida[campo] = getattr(c, campo)
    if c.fifos:
        salida["fifos"] = list(c.fifos)
    if c.sin_preguntas:
        salida["sin_preguntas"] = True
    if c.fin_de_entrada:
        salida["fin_de_entrada"] = True
    if c.etiquetas:
        salida["etiquetas"] = list(c.etiquetas)
    for campo in ("solo", "eleccion", "oculta"):
        if getattr(c, campo) is not None:
            salida[campo] = getattr(c, campo)
    if c.forma is not None:
        salida["forma"] = {k: list(v) if isinstance(v, tuple) else v
                           for k, v in dataclasses.asdict(c.forma).items()}
    return salida


def main():
    tablas, destino, programas = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:]
    sys.path.insert(0, str(tablas))
    comunes = runpy.run_path(str(tablas / "caso.py"))
    etiquetas, cuentan = comunes["ETIQUETAS"], comunes["CUENTAN_EN"]
    destino.mkdir(parents=True, exist_ok=True)
    for programa in programas:
        datos = runpy.run_path(str(tablas / f"{programa}.py"))
        nombres = [c.nombre for c in datos["CASOS"]]
        if len(set(nombres)) != len(nombres):
            sys.exit(f"{programa}: repeated case names")
        tabla = {"programa": programa, "resumen": datos["RESUMEN"],
                 "casos": [caso(c) for c in datos["CASOS"]]}
        usadas = sorted({e for c in datos["CASOS"] for e in c.etiquetas})
        if usadas:
            tabla["etiquetas"] = {e: etiquetas[e] for e in usadas}
            tabla["lenguajes"] = {e: list(cuentan[e]) for e in usadas if e in cuentan}
        if datos.get("FINES_DE_PREGUNTA"):
            tabla["fines_de_pregunta"] = list(datos["FINES_DE_PREGUNTA"])
        nuevo = json.dumps(tabla, ensure_ascii=False, indent=1) + "\n"
        archivo = destino / f"{programa}.json"
        # Unchanged files keep their time, so nothing that depends on them is rebuilt.
        if not archivo.exists() or archivo.read_text(encoding="utf-8") != nuevo:
            archivo.write_text(nuevo, encoding="utf-8")


if __name__ == "__main__":
    main()
