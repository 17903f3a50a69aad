"""login: three attempts against the account of a settings file made for each case.

The accounts are throwaway fixtures. Their hashes were worked out with Python's hashlib, so
every accepted login is also a known-answer test of the system's PBKDF2 on Linux and Windows.
"""

import pathlib

from caso import CAPACIDAD, LECTURA_FALLIDA, SCANF_PALABRA, Caso

RESUMEN = "tres intentos para dar el usuario y la contraseña de una cuenta"
# The dialogue cases name the account by placeholders, so a learner's program can be checked
# against its own account; ours is this one, in the settings file of each case.
U, C = "{usuario}", "{clave}"
PRUEBA = {"usuario": "ejemplo1", "clave": "tortilla"}
AJUSTES = "cómo se configura la cuenta, y qué pasa cuando falta o no vale"
NULO = "si un byte nulo tecleado forma parte de la palabra"

# ejemplo1 / tortilla, the account of the example settings, at 1000 iterations, salt 10 11
# ... 1f.
SAL = "EBESExQVFhcYGRobHB0eHw"
HASH = "+V5C8nZrrCledyRCNeMXQ/qNDE3x9rFtLX3elg27Cs4"
CLAVE = f"$pbkdf2-sha256$i=1000${SAL}${HASH}"
CUENTA = f"usuario = ejemplo1\nclave = {CLAVE}\n"

CABECERA = "== LOGIN ==\n\n"
FINES_DE_PREGUNTA = (": ",)
CONTRASENA = "[+] Ingrese su contraseña: "
PREGUNTAS = "[+] Ingrese su nombre de usuario: " + CONTRASENA
CORRECTA = "[+] Contraseña correcta.\n"
EXCEDIDO = "[!] ERROR: Ha sobrepasado el número de intentos permitidos.\n"


def fallo(n):
    return PREGUNTAS + f"\n[!] ERROR: Contraseña incorrecta.\n[*] Número de intentos: {n}.\n\n"


def entra(usuario, fallos=0):
    return (CABECERA + "".join(fallo(n) for n in range(1, fallos + 1)) + PREGUNTAS + CORRECTA
            + f"[*] Bienvenido, {usuario}.\n")


RECHAZADO = CABECERA + fallo(1) + fallo(2) + fallo(3) + EXCEDIDO


def con(nombre, entrada, salida, estado=0, ajustes=CUENTA, **opciones):
    return Caso(nombre, entrada, salida, estado, archivos={"login.conf": ajustes},
                entorno={"LOGIN_CONFIG": "{carpeta}/login.conf"}, cuenta=PRUEBA,
                oculta=CONTRASENA, **opciones)


def error(nombre, ajustes, problema, ruta="login.conf", **opciones):
    """A settings file login cannot use: one line naming it and the problem, status 2."""
    archivos = {} if ajustes is None else {"login.conf": ajustes}
    return Caso(nombre, "ejemplo1\ntortilla\n",
                f'[!] ERROR: Configuración "{ruta}": {problema}.\n', 2,
                archivos=archivos, entorno={"LOGIN_CONFIG": "login.conf"}, eleccion=AJUSTES,
                **opciones)


def linux(nombre, ajustes, problema, ruta="login.conf", **opciones):
    """As error, for what only Linux has or checks: FIFOs, devices, modes, links."""
    return error(nombre, ajustes, problema, ruta, solo="linux", **opciones)


CASOS = [
    con("correcto_al_primero", f"{U}\n{C}\n", entra(U)),
    con("tres_fallos", f"{U}\nlechuga\notro\n{C}\n{U}\nTORTILLA\n", RECHAZADO, 1),
    con("correcto_al_tercero", f"a\nb\n{U}\nlechuga\n{U}\n{C}\n", entra(U, 2)),
    con("usuario_recortado_o_alargado", f"ejemplo\n{C}\n{U}2\n{C}\nEjemplo1\n{C}\n",
        RECHAZADO, 1),
    con("clave_recortada_o_alargada", f"{U}\ntortill\n{U}\n{C}s\n{U}\n{C}1\n", RECHAZADO, 1),
    # The second word on the line answers the password prompt without a wait, as scanf("%s")
    # reads words; a program that reads whole lines does not.
    con("usuario_y_clave_en_una_linea", f"{U} {C}\n", entra(U), etiquetas=(SCANF_PALABRA,)),
    con("palabras_de_sobra_al_siguiente_intento", f"mal uno {U} {C}\n", entra(U, 1),
        etiquetas=(SCANF_PALABRA,)),
    con("sin_entrada", "", RECHAZADO, 1),
    # Each attempt stands on its own: the password of the first attempt does not carry over
    # to the second, whose password read meets the end of input.
    con("clave_de_un_intento_anterior", f"otro {C}\n{U}\n", RECHAZADO, 1,
        eleccion=LECTURA_FALLIDA, fin_de_entrada=True),
    # A typed word is every byte read for it, a NUL byte included.
    con("byte_nulo_en_la_palabra", f"{U}\0resto {C}\n{U} {C}\0x\n{U} {C}\n", entra(U, 2),
        eleccion=NULO),
    # HMAC pads a short key with zeros, so these hash as "tortilla" does; no account holds a NUL.
    con("clave_seguida_de_nulos",
        f"{U} {C}\0\n{U} {C}\0\0\0\n{U} {C}" + "\0" * 56 + "\n", RECHAZADO, 1, eleccion=NULO),
    # Cut to 99 bytes, the rest dropped: the next word read is the password. A word that fills
    # the buffer never matches, whatever the account.
    con("palabra_larga_cortada", "ejemplo1" + "x" * 150 + " tortilla\nejemplo1 tortilla\n",
        entra("ejemplo1", 1), eleccion=CAPACIDAD),
    con("ajustes_con_comentarios_blancos_crlf_y_bom", "ejemplo1\ntortilla\n", entra("ejemplo1"),
        eleccion=AJUSTES,
        ajustes="\ufeff# cuenta de prueba\r\n\r\n  clave\t=  " + CLAVE + "  \r\n"
                "   # otra nota\r\nusuario=ejemplo1\r\n"),
    # Another salt length, one iteration and a name that is not ASCII.
    con("cuenta_no_ascii_con_sal_larga", "señor01 tortilla\n", entra("señor01"), eleccion=AJUSTES,
        ajustes="usuario = señor01\nclave = $pbkdf2-sha256$i=1$"
                "QEFCQ0RFRkdISUpLTE1OT1BRUlNUVVZXWFlaW1xdXl8$"
                "iIJ1GAg2vtDqyYcgwA4bDKXjOXMXKBBqMYhwudT5hVo\n"),

    # The example shipped in acceso/, at the full iteration count.
    con("archivo_de_ejemplo", "ejemplo1\ntortilla\n", entra("ejemplo1"), lento=True,
        eleccion=AJUSTES,
        ajustes=(pathlib.Path(__file__).parents[2] / "acceso" / "login.conf.ejemplo").read_bytes()),

    error("sin_archivo", None, "el archivo no existe"),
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
    # A name shown in messages is the name read: no character a terminal obeys or hides.
    *[error(f"usuario_con_{que}", f"usuario = ejemplo{c}1\nclave = {CLAVE}\n",
            "línea 1: el usuario tiene caracteres de control o invisibles")
      for que, c in [("c1", "\u009b"), ("bidi", "\u202e"), ("aislante", "\u2066"),
                     ("separador", "\u2028"), ("ancho_cero", "\u200b")]],
    error("clave_en_claro", "usuario = ejemplo1\nclave = tortilla\n",
          "línea 2: la clave no es un hash $pbkdf2-sha256$i=ITERACIONES$SAL$HASH"),
    error("otro_algoritmo", f"usuario = ejemplo1\nclave = $pbkdf2-sha512$i=1000${SAL}${HASH}\n",
          "línea 2: la clave no es un hash $pbkdf2-sha256$i=ITERACIONES$SAL$HASH"),
    # Ten million at most: a count that keeps every attempt busy for minutes is an error.
    error("iteraciones_sobre_el_limite",
          f"usuario = ejemplo1\nclave = $pbkdf2-sha256$i=10000001${SAL}${HASH}\n",
          "línea 2: el número de iteraciones de la clave pasa de 10000000"),
    error("iteraciones_cero", f"usuario = ejemplo1\nclave = $pbkdf2-sha256$i=0${SAL}${HASH}\n",
          "línea 2: el número de iteraciones de la clave es 0"),
    error("sal_corta",
          "usuario = ejemplo1\nclave = $pbkdf2-sha256$i=1000$AAECAwQFBgcICQoLDA0O$"
          "rODcajiv2cV0tK9vNdk8jBlN8isnUmgO1B8Jy5vwbkI\n",
          "línea 2: la sal de la clave tiene menos de 16 bytes"),
    error("hash_corto",
          f"usuario = ejemplo1\nclave = $pbkdf2-sha256$i=1000${SAL}$"
          "+V5C8nZrrCledyRCNeMXQ/qNDE3x9rFtLX3elg27Cg\n",
          "línea 2: el hash de la clave no tiene 32 bytes"),
    error("base64_con_relleno", f"usuario = ejemplo1\nclave = {CLAVE}=\n",
          "línea 2: la sal o el hash de la clave no están en base64 sin relleno"),
    Caso("ruta_es_una_carpeta", "", '[!] ERROR: Configuración ".": no es un archivo normal.\n', 2,
         entorno={"LOGIN_CONFIG": "."}, eleccion=AJUSTES),
    error("no_es_utf8", b"usuario = ejemplo\xf1\nclave = " + CLAVE.encode() + b"\n",
          "no es texto UTF-8"),

    # Opened without waiting, and refused unless a regular file: a FIFO nobody writes used to
    # hold login at open for ever.
    linux("fifo_sin_escritor", None, "no es un archivo normal", fifos=("login.conf",)),
    Caso("dispositivo", "", '[!] ERROR: Configuración "/dev/zero": no es un archivo normal.\n', 2,
         entorno={"LOGIN_CONFIG": "/dev/zero"}, solo="linux", eleccion=AJUSTES),
    linux("bucle_de_enlaces", None, "los enlaces simbólicos de la ruta forman un bucle",
          enlaces={"login.conf": "otro.conf", "otro.conf": "login.conf"}),
    # Whoever may write the file, or replace it in its folder, could set their own password.
    linux("archivo_que_otros_escriben", CUENTA, "otros usuarios pueden modificar el archivo",
          permisos={"login.conf": 0o666}),
    linux("archivo_que_su_grupo_escribe", CUENTA, "otros usuarios pueden modificar el archivo",
          permisos={"login.conf": 0o620}),
    linux("carpeta_que_otros_escriben", CUENTA,
          "otros usuarios pueden modificar la carpeta del archivo", permisos={".": 0o777}),
    # In a sticky folder, such as /tmp, only the owner may replace the file.
    Caso("carpeta_con_sticky", "ejemplo1\ntortilla\n", entra("ejemplo1"),
         archivos={"login.conf": CUENTA}, entorno={"LOGIN_CONFIG": "login.conf"},
         permisos={".": 0o1777, "login.conf": 0o600}, solo="linux", eleccion=AJUSTES,
         oculta=CONTRASENA),
    # Control bytes in the file name are shown escaped, so the error stays one line.
    Caso("nombre_con_bytes_de_control", "",
         '[!] ERROR: Configuración "mal\\x0Anombre\\x1B[2J\\xC2\\x9B": el archivo no existe.\n', 2,
         entorno={"LOGIN_CONFIG": "mal\nnombre\x1b[2J\u009b"}, solo="linux", eleccion=AJUSTES),
]

