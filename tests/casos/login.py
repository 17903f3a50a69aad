"""login: three attempts against the account of a settings file made for each case.

The accounts are throwaway fixtures. Their hashes were worked out with Python's hashlib, so
every accepted login is also a known-answer test of the system's PBKDF2 on Linux and Windows.
"""

import pathlib

from caso import Caso

# ejemplo1 / patata, 1000 iterations, salt 10 11 ... 1f.
SAL = "EBESExQVFhcYGRobHB0eHw"
HASH = "gqOeqjVcZSgfEStxkRFBMvrV+ksituTmxdziuGOv894"
CLAVE = f"$pbkdf2-sha256$i=1000${SAL}${HASH}"
CUENTA = f"usuario = ejemplo1\nclave = {CLAVE}\n"

CABECERA = "== LOGIN ==\n\n"
PREGUNTAS = "[+] Ingrese su nombre de usuario: [+] Ingrese su contraseña: "
CORRECTA = "[+] Contraseña correcta.\n"
EXCEDIDO = "[!] ERROR: Ha sobrepasado el número de intentos permitidos.\n"


def fallo(n):
    return PREGUNTAS + f"\n[!] ERROR: Contraseña incorrecta.\n[*] Número de intentos: {n}.\n\n"


def entra(usuario, fallos=0):
    return (CABECERA + "".join(fallo(n) for n in range(1, fallos + 1)) + PREGUNTAS + CORRECTA
            + f"[*] Bienvenido, {usuario}.\n")


RECHAZADO = CABECERA + fallo(1) + fallo(2) + fallo(3) + EXCEDIDO


def con(nombre, entrada, salida, estado=0, ajustes=CUENTA, lento=False):
    return Caso(nombre, entrada, salida, estado, archivos={"login.conf": ajustes},
                entorno={"LOGIN_CONFIG": "{carpeta}/login.conf"}, lento=lento)


def error(nombre, ajustes, problema):
    """A settings file login cannot use: one line naming it and the problem, status 2."""
    archivos = {} if ajustes is None else {"login.conf": ajustes}
    return Caso(nombre, "ejemplo1\npatata\n",
                f'[!] ERROR: Configuración "login.conf": {problema}.\n', 2,
                archivos=archivos, entorno={"LOGIN_CONFIG": "login.conf"})


CASOS = [
    con("correcto_al_primero", "ejemplo1\npatata\n", entra("ejemplo1")),
    con("tres_fallos", "ejemplo1\nlechuga\notro\npatata\nejemplo1\nPATATA\n", RECHAZADO, 1),
    con("correcto_al_tercero", "a\nb\nejemplo1\nlechuga\nejemplo1\npatata\n",
        entra("ejemplo1", 2)),
    con("usuario_recortado_o_alargado",
        "ejemplo\npatata\nejemplo12\npatata\nEjemplo1\npatata\n", RECHAZADO, 1),
    con("clave_recortada_o_alargada",
        "ejemplo1\npatat\nejemplo1\npatatas\nejemplo1\npatata1\n", RECHAZADO, 1),
    # The second word on the line answers the password prompt without a wait.
    con("usuario_y_clave_en_una_linea", "ejemplo1 patata\n", entra("ejemplo1")),
    con("palabras_de_sobra_al_siguiente_intento", "mal uno ejemplo1 patata\n",
        entra("ejemplo1", 1)),
    con("sin_entrada", "", RECHAZADO, 1),
    # Each attempt stands on its own: the password of the first attempt does not carry over
    # to the second, whose password read meets the end of input.
    con("clave_de_un_intento_anterior", "otro patata\nejemplo1\n", RECHAZADO, 1),
    # A typed word is every byte read for it, a NUL byte included.
    con("byte_nulo_en_la_palabra",
        b"ejemplo1\0resto patata\nejemplo1 patata\0x\nejemplo1 patata\n",
        entra("ejemplo1", 2)),
    # Cut to 99 bytes, the rest dropped: the next word read is the password. A word that fills
    # the buffer never matches, whatever the account.
    con("palabra_larga_cortada", "ejemplo1" + "x" * 150 + " patata\nejemplo1 patata\n",
        entra("ejemplo1", 1)),
    con("ajustes_con_comentarios_blancos_crlf_y_bom", "ejemplo1\npatata\n", entra("ejemplo1"),
        ajustes="\ufeff# cuenta de prueba\r\n\r\n  clave\t=  " + CLAVE + "  \r\n"
                "   # otra nota\r\nusuario=ejemplo1\r\n"),
    # Another salt length, one iteration and a name that is not ASCII.
    con("cuenta_no_ascii_con_sal_larga", "señor01 patata\n", entra("señor01"),
        ajustes="usuario = señor01\nclave = $pbkdf2-sha256$i=1$"
                "QEFCQ0RFRkdISUpLTE1OT1BRUlNUVVZXWFlaW1xdXl8$"
                "zPi6jMj12Ib1dh2BQmPW0fRFqtrRvyInMmEr9KEz1G4\n"),

    # The example shipped in acceso/, at the full iteration count.
    con("archivo_de_ejemplo", "ejemplo1\npatata\n", entra("ejemplo1"), lento=True,
        ajustes=(pathlib.Path(__file__).parents[2] / "acceso" / "login.conf.ejemplo").read_bytes()),

    error("sin_archivo", None, "no se puede leer el archivo"),
    error("archivo_vacio", "", "falta el ajuste usuario"),
    error("falta_usuario", f"clave = {CLAVE}\n", "falta el ajuste usuario"),
    error("falta_clave", "usuario = ejemplo1\n", "falta el ajuste clave"),
    error("ajuste_desconocido", CUENTA + "grupo = alumnos\n",
          "línea 3: ajuste desconocido (solo valen usuario y clave)"),
    error("ajuste_repetido", CUENTA + "usuario = otro1\n",
          "línea 3: el ajuste usuario está repetido"),
    error("linea_sin_igual", "usuario ejemplo1\n", "línea 1: falta el signo = entre el nombre y el valor"),
    error("usuario_vacio", f"usuario =\nclave = {CLAVE}\n", "línea 1: el usuario está vacío"),
    error("usuario_con_blanco", f"usuario = ejem plo1\nclave = {CLAVE}\n",
          "línea 1: el usuario tiene blancos o bytes de control"),
    error("clave_en_claro", "usuario = ejemplo1\nclave = patata\n",
          "línea 2: la clave no es un hash $pbkdf2-sha256$i=ITERACIONES$SAL$HASH"),
    error("otro_algoritmo", f"usuario = ejemplo1\nclave = $pbkdf2-sha512$i=1000${SAL}${HASH}\n",
          "línea 2: la clave no es un hash $pbkdf2-sha256$i=ITERACIONES$SAL$HASH"),
    error("iteraciones_cero", f"usuario = ejemplo1\nclave = $pbkdf2-sha256$i=0${SAL}${HASH}\n",
          "línea 2: el número de iteraciones de la clave es 0"),
    error("sal_corta",
          "usuario = ejemplo1\nclave = $pbkdf2-sha256$i=1000$AAECAwQFBgcICQoLDA0O$"
          "p4vcNrgQ9Bf8qfscdS0NFDI48e9P/KAQFGef1nfMpeU\n",
          "línea 2: la sal de la clave tiene menos de 16 bytes"),
    error("hash_corto",
          f"usuario = ejemplo1\nclave = $pbkdf2-sha256$i=1000${SAL}$"
          "gqOeqjVcZSgfEStxkRFBMvrV+ksituTmxdziuGOv8w\n",
          "línea 2: el hash de la clave no tiene 32 bytes"),
    error("base64_con_relleno", f"usuario = ejemplo1\nclave = {CLAVE}=\n",
          "línea 2: la sal o el hash de la clave no están en base64 sin relleno"),
    Caso("ruta_es_una_carpeta", "", '[!] ERROR: Configuración ".": no se puede leer el archivo.\n', 2,
         entorno={"LOGIN_CONFIG": "."}),
    error("no_es_utf8", b"usuario = ejemplo\xf1\nclave = " + CLAVE.encode() + b"\n",
          "no es texto UTF-8"),
]
