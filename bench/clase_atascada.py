#!/usr/bin/env python3
"""How much one stuck program adds to a class: bench/clase.py's learner-style class of students
who each hand in every exercise, timed as it is, then with one student's multiplo that sleeps
for ever (it never reads, never computes), then with another's that, once its input has ended,
loops writing its prompts for ever, then with both, then with one right but slow (half a second
before it asks, in each of its cases: idle workers take the cases it has left). Each is the first run of the class (its
.comprobar removed); median of repeated runs. multiplo has the longest table.

    bench/clase_atascada.py [--alumnos 30] [--repeticiones 3] [--arbol build/linux]
"""

import argparse
import os
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from clase import RAIZ, hacer_clase, medir  # noqa: E402

DUERME = "#include <unistd.h>\nint main(void) { for (;;) pause(); }\n"
# A learner's loop that asks again after each answer and never looks at what scanf returns:
# once its input has ended, it asks for ever.
ESCRIBE = """#include <stdio.h>
int main(void) {
    int a = 0, b = 0;
    for (;;) {
        printf("Inserte un número\\n> ");
        scanf("%d", &a);
        printf("Inserte otro número\\n> ");
        scanf("%d", &b);
        if (b == 0 ? a == 0 : b == -1 || a % b == 0)
            printf("%d es múltiplo de %d\\n", a, b);
        else
            printf("%d NO es múltiplo de %d\\n", a, b);
    }
}
"""


# A right one, only slow: it thinks half a second before it asks. Its 21 cases outlast the
# rest of the class, unless idle workers take those it has left.
LENTO = ESCRIBE.replace("int a = 0, b = 0;", "int a = 0, b = 0;\n    usleep(500000);").replace(
    "    for (;;) {", "    {").replace("#include <stdio.h>", "#include <stdio.h>\n#include <unistd.h>")


def entregar(alumno, fuente):
    """`alumno`'s multiplo made `fuente`, in C."""
    for viejo in alumno.glob("multiplo.*"):
        viejo.unlink()
    (alumno / "multiplo.c").write_text(f"/* {alumno.name} */\n" + fuente, encoding="utf-8")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--alumnos", type=int, default=30)
    p.add_argument("--repeticiones", type=int, default=3)
    p.add_argument("--arbol", default=str(RAIZ / "build" / "linux"))
    a = p.parse_args()
    arbol = pathlib.Path(a.arbol)
    comprobar = arbol / "comprobar" / "comprobar"
    programas = sorted(d.stem for d in (arbol / "share" / "consolas-es" / "casos").glob("*.json"))
    orden = [str(comprobar), "--clase", "clase"]
    tiempos = {}
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        hacer_clase(t / "clase", a.alumnos, programas)
        alumnos = sorted((t / "clase").iterdir())
        originales = {al: {f.name: f.read_bytes() for f in al.glob("multiplo.*")}
                      for al in alumnos[:2]}
        for nombre, cambios in (("as it is", {}), ("with the sleeper", {0: DUERME}),
                                ("with the writer", {1: ESCRIBE}),
                                ("with both", {0: DUERME, 1: ESCRIBE}),
                                ("with a slow right one", {0: LENTO})):
            for i, al in enumerate(alumnos[:2]):
                for viejo in al.glob("multiplo.*"):
                    viejo.unlink()
                for archivo, contenido in originales[al].items():
                    (al / archivo).write_bytes(contenido)
                if i in cambios:
                    entregar(al, cambios[i])
            tiempos[nombre], _ = medir(orden, a.repeticiones, t, olvidar=True)
    base = tiempos["as it is"]
    print(f"{a.alumnos} students x {len(programas)} programs, {os.cpu_count()} cores, "
          f"median of {a.repeticiones}, load average {os.getloadavg()[0]:.1f} after:")
    for nombre, segundos in tiempos.items():
        print(f"  {nombre}: {segundos:.2f} s" +
              ("" if nombre == "as it is" else f" ({segundos - base:+.2f} s)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
