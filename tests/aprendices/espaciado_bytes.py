# espaciado in Python on the line's bytes, as C reads them: at most 99 of them.
import sys

sys.stdout.write("Escriba un texto.\n> ")
sys.stdout.flush()
linea = sys.stdin.buffer.readline(99)
salida = bytearray()
for i, b in enumerate(linea):
    salida.append(b)
    if b != 32 and i + 1 < len(linea) and linea[i + 1] != 32:
        salida.append(32)
sys.stdout.buffer.write(bytes(salida) + b"\n")
