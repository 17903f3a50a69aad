/* Baseline: the login dialogue with plain string comparison; the account comes from the
   environment (BASE_USUARIO, BASE_CLAVE) so no account is written here. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
    const char *usuario = getenv("BASE_USUARIO"), *clave = getenv("BASE_CLAVE");
    char u[100], c[100];
    int intento = 1;
    if (!usuario) usuario = "";
    if (!clave) clave = "";
    puts("== LOGIN ==\n");
    while (intento <= 3) {
        u[0] = c[0] = '\0';
        printf("[+] Ingrese su nombre de usuario: ");
        scanf("%99s", u);
        printf("[+] Ingrese su contraseña: ");
        scanf("%99s", c);
        if (strcmp(u, usuario) == 0 && strcmp(c, clave) == 0) {
            puts("[+] Contraseña correcta.");
            break;
        }
        puts("\n[!] ERROR: Contraseña incorrecta.");
        printf("[*] Número de intentos: %i.\n\n", intento);
        intento++;
    }
    if (intento <= 3) {
        printf("[*] Bienvenido, %s.\n", u);
        return 0;
    }
    puts("[!] ERROR: Ha sobrepasado el número de intentos permitidos.");
    return 1;
}
