"""A command at a real terminal, as a person sees it: tmux on a server of its own (so tests run
side by side never type into each other), keys typed into it, the screen read back as tmux
draws it (cursor movements of Wine's console included). Every wait has a deadline and no wait
is a fixed sleep, so a slow machine only makes a test slower.

    with Pantalla(["programa"]) as p:
        p.esperar_pregunta("> ")
        p.teclear("hola\\n")
        estado = p.fin()
"""

import os
import re
import subprocess
import termios
import time
import uuid

from ejecucion import PLAZO

# Runs the command, then shows how it ended and keeps the pane open to be read.
GUION = '"$@"; echo "[fin $?]"; exec sleep 3600'
FIN = re.compile(r"\[fin (\d+)\]")
# At most this long for Wine's console to take the terminal, then keys are typed anyway.
ESPERA_CONSOLA = 10


class NoAparece(AssertionError):
    pass


class Pantalla:
    def __init__(self, orden, guion=GUION, entorno=None, ancho=200, alto=60):
        self.servidor = f"consolas-{os.getpid()}-{uuid.uuid4().hex[:8]}"
        env = dict(entorno or os.environ)
        env.pop("TMUX", None)
        # A UTF-8 terminal, as the people who run these programs have; Wine takes its console's
        # character set from it.
        env["LANG"] = "C.UTF-8"
        self._tmux("new-session", "-d", "-x", str(ancho), "-y", str(alto),
                   "sh", "-c", guion, "sh", *orden, env=env)
        # Wine's console takes the terminal out of line mode only when the program first reads,
        # after its prompt may show: keys typed before would be the line discipline's.
        self._consola_wine = bool(orden) and os.path.basename(orden[0]) == "wine"

    def _tmux(self, *argumentos, env=None):
        return subprocess.run(["tmux", "-u", "-L", self.servidor, "-f", "/dev/null", *argumentos],
                              env=env, check=True, capture_output=True).stdout

    def __enter__(self):
        return self

    def __exit__(self, *_):
        subprocess.run(["tmux", "-L", self.servidor, "kill-server"], capture_output=True)

    def _esperar_consola(self):
        if not self._consola_wine:
            return
        self._consola_wine = False
        with open(self.terminal()) as t:
            fin = time.monotonic() + ESPERA_CONSOLA
            while termios.tcgetattr(t.fileno())[3] & termios.ICANON and time.monotonic() < fin:
                time.sleep(0.01)

    def teclear(self, texto):
        """Types `texto`; a line end in it is the Enter key."""
        self._esperar_consola()
        for i, trozo in enumerate(texto.split("\n")):
            if i:
                self._tmux("send-keys", "Enter")
            if trozo:
                self._tmux("send-keys", "-l", trozo)

    def pulsar(self, tecla):
        """Presses one key by its tmux name, such as "C-z"."""
        self._esperar_consola()
        self._tmux("send-keys", tecla)

    def terminal(self):
        """The device of the pane's terminal, to look at its mode."""
        return self._tmux("display-message", "-p", "#{pane_tty}").decode().strip()

    def ver(self):
        """The screen and what scrolled off it, lines unwrapped, trailing blanks dropped."""
        texto = self._tmux("capture-pane", "-p", "-J", "-S", "-").decode("utf-8", "replace")
        return "\n".join(linea.rstrip() for linea in texto.split("\n")).rstrip("\n")

    def esperar(self, que, plazo=PLAZO, descripcion=None):
        """Waits until `que` (a text, or a function of the screen) holds; returns the screen."""
        cumple = que if callable(que) else (lambda pantalla: que in pantalla)
        descripcion = descripcion or repr(que)
        limite = time.monotonic() + plazo
        while True:
            pantalla = self.ver()
            if cumple(pantalla):
                return pantalla
            if time.monotonic() > limite:
                raise NoAparece(f"not on the screen after {plazo} s: {descripcion}\n{pantalla}")
            time.sleep(0.05)

    def esperar_pregunta(self, pregunta, plazo=PLAZO):
        """Waits until the screen ends with `pregunta`: the program waits for its answer."""
        return self.esperar(lambda pantalla: pantalla.endswith(pregunta.rstrip()), plazo,
                            f"the prompt {pregunta!r} at the end")

    def fin(self, plazo=PLAZO):
        """Waits for the command to end; returns its exit status."""
        pantalla = self.esperar(lambda p: FIN.search(p), plazo, "the end of the command")
        return int(FIN.search(pantalla).group(1))


def esperar_archivo(ruta, que, plazo=PLAZO):
    """Waits until the file at `ruta` holds the bytes `que`; returns its bytes."""
    limite = time.monotonic() + plazo
    while True:
        datos = ruta.read_bytes() if ruta.exists() else b""
        if que in datos:
            return datos
        if time.monotonic() > limite:
            raise NoAparece(f"{ruta} does not hold {que!r} after {plazo} s: {datos!r}")
        time.sleep(0.05)
