#!/usr/bin/env python3
"""The class page comprobar writes, as a browser shows it: Chromium, headless and offline,
renders it, and what it draws is read back.

    navegador.py HTML [TEXTO...] [--junit XML]

Each TEXTO must be on one line of the page as rendered (runs of blanks count as one), as a row
of the table reads: `ana 3/3 no compila`. The page is printed to PDF and its text taken with
pdftotext, so a text hidden, cut or never laid out is missed as a reader would miss it. The
screenshot must be a PNG of the window's size that shows some cell's colour, which the page's
inline style gives only if its Content-Security-Policy lets it (and, from the module, the
colours its inline drawings fill with). With --junit, the JUnit file is
parsed and its counts checked against its elements.

As a module, comprobar_en_navegador(html, textos) and junit_bien_formado(xml) return the
problems found, an empty list when there are none; textos_de_pagina(html) gives what Chromium
prints of a page and the DOM it builds.
"""

import contextlib
import os
import pathlib
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

# A cold start of Chromium takes a few seconds; one that hangs is stopped here.
TOPE = 60
ANCHO, ALTO = 1280, 900
PNG = b"\x89PNG\r\n\x1a\n"
# The cells' backgrounds in the page's style (comprobar/clase/en_html.cpp): paso, falla,
# error, no-compila, no-entregado.
COLORES = {(0xC8, 0xF0, 0xC8), (0xF6, 0xC6, 0xC0), (0xF0, 0xA0, 0x40), (0xD8, 0xC8, 0xE8),
           (0xDD, 0xDD, 0xDD)}
# A cell is tens of pixels wide and a line high; fewer are antialiasing, not a cell.
PIXELES_DE_CELDA = 100


def _chromium(chromium, perfil, argumentos):
    """Runs Chromium on its own profile; (status, stdout, stderr), status None and both empty
    when it was stopped."""
    orden = [chromium, "--headless", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-extensions", f"--user-data-dir={perfil}",
             # A container's /dev/shm can be too small for it: its files go to /tmp instead.
             "--disable-dev-shm-usage"]
    if os.geteuid() == 0:
        # Chromium refuses to run as root with its sandbox.
        orden.append("--no-sandbox")
    # Its caches and settings go to the throwaway folder too, not to the user's home.
    entorno = dict(os.environ, HOME=str(perfil), XDG_CONFIG_HOME=str(perfil),
                   XDG_CACHE_HOME=str(perfil))
    # A group of its own, so that stopping it stops its renderers too.
    proceso = subprocess.Popen(orden + argumentos, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=entorno,
                               start_new_session=True)
    try:
        salida, error = proceso.communicate(timeout=TOPE)
    except subprocess.TimeoutExpired:
        os.killpg(proceso.pid, signal.SIGKILL)
        proceso.communicate()
        return None, b"", b""
    return proceso.returncode, salida, error


def _pixeles(datos):
    """The (r, g, b) of every pixel of an 8-bit RGB or RGBA PNG that is not interlaced."""
    pos, ihdr, idat = 8, None, b""
    while pos + 8 <= len(datos):
        largo, tipo = struct.unpack(">I4s", datos[pos:pos + 8])
        cuerpo = datos[pos + 8:pos + 8 + largo]
        if tipo == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", cuerpo)
        elif tipo == b"IDAT":
            idat += cuerpo
        pos += 12 + largo
    if ihdr is None:
        raise ValueError("no IHDR chunk")
    ancho, alto, bits, color, _, _, entrelazado = ihdr
    if bits != 8 or color not in (2, 6) or entrelazado:
        raise ValueError(f"depth {bits}, colour type {color}, interlace {entrelazado}")
    paso = 3 if color == 2 else 4
    fila = ancho * paso
    crudo = zlib.decompress(idat)
    anterior = bytearray(fila)
    pixeles = []
    for y in range(alto):
        filtro = crudo[y * (fila + 1)]
        linea = bytearray(crudo[y * (fila + 1) + 1:(y + 1) * (fila + 1)])
        for x in range(fila):
            a = linea[x - paso] if x >= paso else 0
            b = anterior[x]
            c = anterior[x - paso] if x >= paso else 0
            if filtro == 1:
                linea[x] = (linea[x] + a) & 0xFF
            elif filtro == 2:
                linea[x] = (linea[x] + b) & 0xFF
            elif filtro == 3:
                linea[x] = (linea[x] + (a + b) // 2) & 0xFF
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                prediccion = a if pa <= pb and pa <= pc else b if pb <= pc else c
                linea[x] = (linea[x] + prediccion) & 0xFF
        pixeles.extend(zip(linea[0::paso], linea[1::paso], linea[2::paso]))
        anterior = linea
    return (ancho, alto), pixeles


def _captura(chromium, perfil, url, carpeta, dibujados=()):
    archivo = carpeta / "captura.png"
    estado, _, error = _chromium(chromium, perfil, [f"--screenshot={archivo}",
                                                    f"--window-size={ANCHO},{ALTO}", url])
    if estado is None:
        return [f"chromium --screenshot did not end in {TOPE} s"]
    if estado != 0 or not archivo.is_file():
        return [f"chromium --screenshot ended with status {estado} and no screenshot:\n"
                f"{error.decode(errors='replace')}"]
    datos = archivo.read_bytes()
    if not datos.startswith(PNG):
        return [f"the screenshot is not a PNG: it begins {datos[:8]!r}"]
    try:
        tamano, pixeles = _pixeles(datos)
    except (ValueError, zlib.error, struct.error) as e:
        return [f"the screenshot cannot be read as a PNG: {e}"]
    if tamano != (ANCHO, ALTO):
        return [f"the screenshot is {tamano[0]}x{tamano[1]}, not {ANCHO}x{ALTO}"]
    if sum(p in COLORES for p in pixeles) < PIXELES_DE_CELDA:
        return ["the screenshot shows no cell's colour: the page's style was not applied"]
    vistos = {c: 0 for c in dibujados}
    for p in pixeles:
        if p in vistos:
            vistos[p] += 1
    return [f"the screenshot shows {n} pixels of #{bytes(c).hex()}, which the page draws"
            for c, n in vistos.items() if n < PIXELES_DE_CELDA]


def _texto_impreso(chromium, perfil, url, carpeta):
    """(problems, the page's text as printed, a line per line)."""
    pdf = carpeta / "pagina.pdf"
    estado, _, error = _chromium(chromium, perfil, [f"--print-to-pdf={pdf}",
                                                    "--no-pdf-header-footer", url])
    if estado is None:
        return [f"chromium --print-to-pdf did not end in {TOPE} s"], ""
    if estado != 0 or not pdf.is_file():
        return [f"chromium --print-to-pdf ended with status {estado} and no PDF:\n"
                f"{error.decode(errors='replace')}"], ""
    try:
        r = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", str(pdf), "-"],
                           capture_output=True, timeout=TOPE)
    except FileNotFoundError:
        return ["pdftotext is not installed (Debian's poppler-utils)"], ""
    if r.returncode != 0:
        return [f"pdftotext ended with status {r.returncode}: "
                f"{r.stderr.decode(errors='replace')}"], ""
    return [], r.stdout.decode("utf-8", "replace")


def _normal(texto):
    return " ".join(texto.split())


@contextlib.contextmanager
def _pagina(html_path):
    """The page's URL, and a profile of Chromium's own in a folder that goes afterwards:
    (url, perfil, carpeta)."""
    url = pathlib.Path(html_path).resolve().as_uri()
    with tempfile.TemporaryDirectory(prefix="navegador-") as t:
        carpeta = pathlib.Path(t)
        perfil = carpeta / "perfil"
        perfil.mkdir()
        yield url, perfil, carpeta


def comprobar_en_navegador(html_path, textos_esperados, dibujados=()):
    """The problems of the page at `html_path` as Chromium renders it: each of
    `textos_esperados` must be on one rendered line, blanks normalised; each (r, g, b) of
    `dibujados`, a colour the page's drawings (inline SVG) fill with, must cover a cell's worth
    of the screenshot, and the DOM must hold an <svg> for it."""
    chromium = shutil.which("chromium")
    if chromium is None:
        return ["chromium is not on PATH (Debian's chromium)"]
    with _pagina(html_path) as (url, perfil, carpeta):
        problemas = _captura(chromium, perfil, url, carpeta, dibujados)
        fallos, impreso = _texto_impreso(chromium, perfil, url, carpeta)
        problemas += fallos
        if impreso:
            lineas = [_normal(l) for l in impreso.splitlines()]
            for texto in textos_esperados:
                if not any(_normal(texto) in l for l in lineas):
                    problemas.append(f"no rendered line holds {texto!r}; the page reads:\n"
                                     f"{impreso}")
        estado, dom, error = _chromium(chromium, perfil, ["--dump-dom", url])
        if estado is None:
            problemas.append(f"chromium --dump-dom did not end in {TOPE} s")
        elif estado != 0:
            problemas.append(f"chromium --dump-dom ended with status {estado}:\n"
                             f"{error.decode(errors='replace')}")
        elif '<table id="clase"' not in dom.decode("utf-8", "replace"):
            problemas.append('the DOM Chromium built has no <table id="clase"')
        elif dibujados and "<svg" not in dom.decode("utf-8", "replace"):
            problemas.append("the DOM Chromium built has no <svg>")
    return problemas


def textos_de_pagina(html_path):
    """(problems, the text Chromium prints of the page at `html_path`, the DOM it builds):
    what a reader of the page can see, and what it holds."""
    chromium = shutil.which("chromium")
    if chromium is None:
        return ["chromium is not on PATH (Debian's chromium)"], "", ""
    with _pagina(html_path) as (url, perfil, carpeta):
        problemas, impreso = _texto_impreso(chromium, perfil, url, carpeta)
        estado, dom, error = _chromium(chromium, perfil, ["--dump-dom", url])
        if estado != 0:
            problemas.append(f"chromium --dump-dom ended with status {estado}:\n"
                             f"{error.decode(errors='replace')}")
    return problemas, impreso, dom.decode("utf-8", "replace")


def junit_bien_formado(xml_path):
    """The problems of the JUnit file at `xml_path`: it must parse, and each count its
    testsuites and testsuite elements give must be that of the elements they hold."""
    try:
        raiz = ET.parse(xml_path).getroot()
    except ET.ParseError as e:
        return [f"{xml_path} is not well-formed XML: {e}"]
    if raiz.tag != "testsuites":
        return [f"{xml_path}: the root is <{raiz.tag}>, not <testsuites>"]
    problemas = []

    def contar(elemento, cuales):
        casos = elemento.iter("testcase")
        if cuales == "tests":
            return sum(1 for _ in casos)
        etiqueta = {"failures": "failure", "errors": "error", "skipped": "skipped"}[cuales]
        return sum(1 for c in casos if c.find(etiqueta) is not None)

    for elemento, nombres in [(raiz, ("tests", "failures", "errors"))] + [
            (s, ("tests", "failures", "errors", "skipped")) for s in raiz.iter("testsuite")]:
        for nombre in nombres:
            dicho = elemento.get(nombre)
            if dicho is None or not re.fullmatch(r"\d+", dicho) or int(dicho) != contar(
                    elemento, nombre):
                problemas.append(f"{xml_path}: <{elemento.tag} name={elemento.get('name')!r}> "
                                 f"says {nombre}={dicho!r}, it holds {contar(elemento, nombre)}")
    return problemas


def main():
    argumentos = sys.argv[1:]
    junit = None
    if "--junit" in argumentos:
        k = argumentos.index("--junit")
        junit = argumentos[k + 1] if k + 1 < len(argumentos) else None
        del argumentos[k:k + 2]
        if junit is None:
            sys.exit("--junit takes the JUnit file")
    if not argumentos:
        sys.exit(__doc__.split("\n\n")[1])
    problemas = comprobar_en_navegador(argumentos[0], argumentos[1:])
    if junit:
        problemas += junit_bien_formado(junit)
    for p in problemas:
        print(p, file=sys.stderr)
    return 1 if problemas else 0


if __name__ == "__main__":
    sys.exit(main())
