# login in Python, a line for each answer read with input(), its account written in it.
def leer(pregunta):
    try:
        return input(pregunta).strip()
    except EOFError:
        return ""


print("== LOGIN ==\n")
for intento in range(1, 4):
    usuario = leer("[+] Ingrese su nombre de usuario: ")
    clave = leer("[+] Ingrese su contraseña: ")
    if usuario == "ejemplo1" and clave == "tortilla":
        print(f"[+] Contraseña correcta.\n[*] Bienvenido, {usuario}.")
        raise SystemExit(0)
    print(f"\n[!] ERROR: Contraseña incorrecta.\n[*] Número de intentos: {intento}.\n")
print("[!] ERROR: Ha sobrepasado el número de intentos permitidos.")
raise SystemExit(1)
