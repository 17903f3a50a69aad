#!/usr/bin/env python3
"""Feeds a program hostile input and checks that it copes: random bytes, NUL bytes, a line of
10 MB, very long words, thousands of numbers, numbers outside every range, signs and points
without digits, hexadecimal and the inf/nan words, CR LF line ends, and the input of every case
of its table cut off at every byte. Each run must end by itself within the runners' limit (see
ejecucion.py), with a status the program documents, and write nothing on standard error, where
the sanitizers report.

The general inputs run under every distinct set of files and environment of the table; a cut
input runs under its own case's. A case marked lento (a hash at full strength, slow on purpose)
is left out: what these runs test is the handling of input, which the table's other cases share,
and its transcript still runs. The seed is fixed, so every run feeds the same bytes.

    hostil.py PROGRAMA [TABLA]
"""

import concurrent.futures
import random
import sys

from ejecucion import TOPE, ajustes, cargar, demora, ejecutar, entrada_de, informe

SEMILLA = 20261222
HILOS = 4
MB = 1 << 20


def repetido(texto, veces=40):
    """`texto` as the answer to every read the program makes, one per line."""
    return (texto + b"\n") * veces


def generales():
    azar = random.Random(SEMILLA)
    for i in range(16):
        yield f"azar_corto_{i}", azar.randbytes(azar.randrange(1, 64))
    for i in range(16):
        yield f"azar_{i}", azar.randbytes(azar.randrange(64, 4096))
    yield "azar_largo", azar.randbytes(1 << 16)
    piezas = [b"0", b"7", b"-", b"+", b".", b"e", b"E", b"x", b"0x", b"p", b"inf", b"nan", b"a",
              b" ", b"\t", b"\n", b"\r\n", b"\x00", b"\xff", b"\xc3\xb3", b"99999999999"]
    for i in range(16):
        yield f"piezas_{i}", b"".join(azar.choice(piezas) for _ in range(azar.randrange(1, 200)))

    yield "nul", b"\x00"
    yield "nul_lineas", repetido(b"\x00")
    yield "nul_muchos", b"\x00" * 100_000
    yield "nul_entre_numeros", b"1\x002\x00\n3\x00\n" * 20

    yield "linea_10mb", b"a" * (10 * MB) + b"\n"
    yield "cifras_10mb", b"7" * (10 * MB) + b"\n"
    yield "linea_10mb_sin_fin", b"z" * (10 * MB)
    for largo in (96, 97, 98, 99, 100, 103, 104, 105, 200, 4096, 100_000):
        yield f"palabras_de_{largo}", b" ".join([b"w" * largo] * 8) + b"\n"
    yield "palabra_multibyte", repetido("ñó€".encode() * 50)

    yield "miles_de_enteros", b" ".join(str(i).encode() for i in range(-3000, 3000)) + b"\n"
    yield "miles_de_lineas", b"".join(f"{i}\n".encode() for i in range(10_000))
    yield "miles_de_reales", b"\n".join(f"{i * 0.37:.3f}".encode() for i in range(5000)) + b"\n"
    yield "miles_de_ceros", b"0\n" * 5000
    fuera = [b"2147483648", b"-2147483649", b"4294967296", b"99999999999999999999999",
             b"-99999999999999999999999", b"9" * 400, b"1e40", b"-1e40", b"3.4028236e38",
             b"1e-50", b"1e5000", b"-1e-5000", b"0." + b"0" * 400 + b"1", b"1e999999999999",
             b"0x1p200", b"0x1p-200"]
    for i, n in enumerate(fuera):
        yield f"fuera_de_rango_{i}", repetido(n)
    for s in [b"+", b"-", b".", b"+.", b"-.", b"+-", b"--5", b"e5", b".e1", b"1e", b"1e+", b"- . +"]:
        yield f"sin_cifras_{s.decode()}", repetido(s)
    for s in [b"0x", b"0xg", b"0x1p3", b"0X1.8P1", b"0x.", b"0xffffffffff", b"inf", b"-inf",
              b"INFINITY", b"infin", b"nan", b"-nan", b"NaN(123)", b"in", b"n"]:
        yield f"palabra_{s.decode()}", repetido(s)
    yield "crlf_numeros", b"5\r\n3\r\n+\r\n2\r\n" * 10
    yield "crlf_palabras", b"hola\r\nmundo\r\n" * 10
    yield "solo_cr", b"1\r2\r3\r" * 10
    yield "solo_blancos", b" \t\n\v\f\r" * 1000


def preparar(casos):
    """Every run: (description, case whose files and environment it uses, input bytes)."""
    comunes = list(generales())  # the same bytes for every setting, made once
    casos = [c for c in casos if not c.lento]
    for ajuste in ajustes(casos):
        for nombre, entrada in comunes:
            yield f"{nombre} (setting of {ajuste.nombre})", ajuste, entrada
    for c in casos:
        entrada = entrada_de(c, False)
        for k in range(len(entrada)):
            yield f"{c.nombre} cut at byte {k}", c, entrada[:k]
        yield f"{c.nombre} with CR LF", c, entrada.replace(b"\n", b"\r\n")


def probar(programa, estados, corrida):
    nombre, ajuste, entrada = corrida
    r = ejecutar(programa, ajuste, entrada)
    if r is None:
        return TOPE, f"{nombre}: {demora(r)}"
    fallos = [demora(r)] if demora(r) else []
    if r.returncode not in estados:
        fallos.append(f"exit status {r.returncode}, not one of {sorted(estados)}")
    if r.stderr:
        fallos.append("standard error: " + r.stderr[:2000].decode(errors="replace"))
    return r.duracion, f"{nombre}: " + "; ".join(fallos) if fallos else None


def main(programa, tabla=None):
    casos, estados = cargar(tabla)
    corridas = list(preparar(casos))
    with concurrent.futures.ThreadPoolExecutor(HILOS) as grupo:
        resultados = list(grupo.map(lambda c: probar(programa, estados, c), corridas))
    fallos = [f for _, f in resultados if f]
    lenta = max(range(len(corridas)), key=lambda i: resultados[i][0])
    print(f"{len(corridas)} hostile inputs; slowest {resultados[lenta][0]:.2f} s: "
          f"{corridas[lenta][0]}")
    return informe(fallos, len(corridas), mostrar=20)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
