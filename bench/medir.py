#!/usr/bin/env python3
"""Start-up benchmark: every program on one typical transcript, beside a plain C baseline.

For each program: user-space instructions (valgrind --tool=callgrind), peak resident memory,
median wall time over repeated runs and executable size, for our Linux build, the C baseline
(bench/base/<program>.c, glibc printf/scanf, dynamically linked) and, where built, our Windows
build under Wine (time and size only). `login` hashes slowly on purpose, so what is measured for
it is its start-up: everything before its first prompt waits for input. Every run gets the
same small environment (see entorno_base), since the C library's start-up cost grows with it.

    bench/medir.py [--repeticiones N]      (after building the linux and windows presets)
"""

import argparse
import json
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RAIZ = pathlib.Path(__file__).resolve().parent.parent
BASE = RAIZ / "bench" / "base"
SALIDA = RAIZ / "build" / "bench"

# One typical transcript per program: what a user types.
ENTRADAS = {
    "calculadora": b"+\n2.7\n2.7\n",
    "calculadora_menu": b"+\n2.7\n2.7\n",
    "multiplo": b"12\n4\n",
    "cuadrado_valor": b"5\n",
    "cuadrado_directo": b"5\n",
    "numero_letras": b"7\n",
    "contador": b"",
    "circunferencia": b"2\n",
    "maxmin": b"5 -3 12 x\n",
    "media": b"3\n4\n",
    "espaciado": b"hola mundo\n",
    "narrador": b"Ana\nGomez\nLima\n",
    "hola": b"",
    "login": b"",
}
FUENTE_BASE = {"calculadora_menu": "calculadora"}
PRIMERA_PREGUNTA = {"login": b"usuario: "}
# login's start-up ends where it first reads; these are the reading routines' symbols.
LECTURA = {"nuestro": "*leerPalabra*", "base": "__isoc99_scanf"}


def ejecutable(arbol, nombre, sufijo=""):
    for p in sorted((RAIZ / "build" / arbol).glob(f"*/{nombre}{sufijo}")):
        if p.is_file() and os.access(p, os.X_OK):
            return p
    return None


def compilar_base(nombre):
    SALIDA.mkdir(parents=True, exist_ok=True)
    destino = SALIDA / nombre
    fuente = BASE / f"{FUENTE_BASE.get(nombre, nombre)}.c"
    subprocess.run(["gcc", "-O2", "-w", "-o", str(destino), str(fuente)], check=True)
    return destino


def entorno_wine(arbol=RAIZ / "build" / "windows"):
    """What keeps Wine quiet, as CMake gives it to the tests of the Windows build at `arbol`
    (cmake/programas.cmake): read from that build's list of tests."""
    r = subprocess.run(["ctest", "--test-dir", str(arbol), "--show-only=json-v1", "-R",
                        "^windows/preparar_wine$"], capture_output=True, text=True, check=True)
    propiedades = json.loads(r.stdout)["tests"][0]["properties"]
    entorno = next(p["value"] for p in propiedades if p["name"] == "ENVIRONMENT")
    return dict(v.split("=", 1) for v in entorno)


def entorno_base():
    """The same small environment for every run: the C library's start-up walks all of it."""
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
            "HOME": os.environ.get("HOME", "/")}


def entorno_login(carpeta):
    """A settings file with a throwaway account made by login_clave, for login's start-up."""
    env = entorno_base()
    clave = ejecutable("linux", "login_clave")
    if clave is None:
        return env
    r = subprocess.run([str(clave)], input=b"banco\nbanco-prueba\nbanco-prueba\n",
                       capture_output=True, check=True)
    ajustes = pathlib.Path(carpeta) / "login.conf"
    ajustes.write_bytes(r.stdout)
    env["LOGIN_CONFIG"] = str(ajustes)
    env["BASE_USUARIO"] = "banco"
    env["BASE_CLAVE"] = "banco-prueba"
    return env


def instrucciones(orden, entrada, env, hasta=None):
    with tempfile.TemporaryDirectory() as t:
        destino = pathlib.Path(t) / "cg"
        extra = [f"--dump-before={hasta}"] if hasta else []
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={destino}", *extra,
                        *orden], input=entrada, capture_output=True, env=env)
        partes = sorted(pathlib.Path(t).glob("cg*"))
        archivo = pathlib.Path(str(destino) + ".1") if hasta else destino
        if not archivo.exists() and partes:
            archivo = partes[0]
        texto = archivo.read_text(errors="replace")
        m = re.search(r"^(?:summary|totals):\s*(\d+)", texto, re.M)
        return int(m.group(1)) if m else 0


def memoria_pico(orden, entrada, env):
    # GNU time's own small image is what the child holds before exec, not this interpreter's.
    with tempfile.NamedTemporaryFile() as informe:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", informe.name, *orden], input=entrada,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        return int(pathlib.Path(informe.name).read_text().split()[-1])  # KiB


def hasta_el_final(orden, entrada, env):
    """Runs `orden` on `entrada` to its end; returns the seconds it took."""
    inicio = time.perf_counter()
    subprocess.run(orden, input=entrada, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=env)
    return time.perf_counter() - inicio


def hasta_la_pregunta(orden, pregunta, env):
    """Runs `orden` at a terminal until `pregunta` shows, then stops it; returns the seconds
    until then. At a terminal, a C program's unflushed prompt comes out when it reads, as a user
    sees it."""
    maestro, esclavo = os.openpty()
    inicio = time.perf_counter()
    p = subprocess.Popen(orden, stdin=esclavo, stdout=esclavo, stderr=subprocess.DEVNULL, env=env)
    os.close(esclavo)
    visto = b""
    while pregunta not in visto:
        try:
            trozo = os.read(maestro, 4096)
        except OSError:
            break
        if not trozo:
            break
        visto += trozo
    duracion = time.perf_counter() - inicio
    p.kill()
    p.wait()
    os.close(maestro)
    return duracion


def tiempo(orden, entrada, env, veces, pregunta=None):
    """The median over `veces` runs, in milliseconds: to the end, or to `pregunta` when given."""
    medidas = [hasta_el_final(orden, entrada, env) if pregunta is None
               else hasta_la_pregunta(orden, pregunta, env) for _ in range(veces)]
    return statistics.median(medidas) * 1000


def medir(nombre, veces):
    nuestro = ejecutable("linux", nombre)
    if nuestro is None:
        return None
    base = compilar_base(nombre)
    windows = ejecutable("windows", nombre, ".exe")
    entrada = ENTRADAS[nombre]
    pregunta = PRIMERA_PREGUNTA.get(nombre)
    with tempfile.TemporaryDirectory() as carpeta:
        env = entorno_login(carpeta) if nombre == "login" else entorno_base()
        fila = {"programa": nombre}
        for clave, orden in (("nuestro", [str(nuestro)]), ("base", [str(base)])):
            hasta = LECTURA[clave] if pregunta else None
            fila[f"{clave}_instr"] = instrucciones(orden, entrada, env, hasta)
            fila[f"{clave}_kib"] = memoria_pico(orden, entrada, env)
            fila[f"{clave}_ms"] = tiempo(orden, entrada, env, veces, pregunta)
            fila[f"{clave}_bytes"] = pathlib.Path(orden[0]).stat().st_size
        # Under Wine a terminal is not a console, so login's first prompt is not timed there.
        if windows is not None and shutil.which("wine") and pregunta is None:
            wenv = dict(env, **entorno_wine())
            fila["win_ms"] = tiempo(["wine", str(windows)], entrada.replace(b"\n", b"\r\n"), wenv,
                                    max(3, veces // 5), pregunta)
            fila["win_bytes"] = windows.stat().st_size
    return fila


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--repeticiones", type=int, default=30)
    a = p.parse_args()
    filas = [f for f in (medir(n, a.repeticiones) for n in ENTRADAS) if f]
    if not filas:
        sys.exit("nothing built: run cmake --preset linux && cmake --build --preset linux")
    cab = ("program", "instr", "base", "ratio", "KiB", "base", "ratio", "ms", "base", "size",
           "base", "win ms", "win size")
    print("| " + " | ".join(cab) + " |")
    print("|" + "---|" * len(cab))
    for f in filas:
        nombre = f["programa"] + (" (start-up)" if f["programa"] in PRIMERA_PREGUNTA else "")
        celdas = [
            nombre,
            f"{f['nuestro_instr']:,}", f"{f['base_instr']:,}",
            f"{f['nuestro_instr'] / max(1, f['base_instr']):.2f}",
            str(f["nuestro_kib"]), str(f["base_kib"]),
            f"{f['nuestro_kib'] / max(1, f['base_kib']):.2f}",
            f"{f['nuestro_ms']:.2f}", f"{f['base_ms']:.2f}",
            f"{f['nuestro_bytes']:,}", f"{f['base_bytes']:,}",
            f"{f['win_ms']:.1f}" if "win_ms" in f else "-",
            f"{f['win_bytes']:,}" if "win_bytes" in f else "-",
        ]
        print("| " + " | ".join(celdas) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
