/* login with getch(), waiting for '\n' to end the password: at a console Enter gives '\r', so
   the password never ends. */
#include <conio.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    char usuario[100] = "", clave[100] = "";
    printf("== LOGIN ==\n\n");
    for (int intento = 1; intento <= 3; ++intento) {
        printf("[+] Ingrese su nombre de usuario: ");
        scanf("%99s", usuario);
        printf("[+] Ingrese su contraseña: ");
        size_t n = 0;
        for (int c = _getch(); c != '\n' && n < sizeof clave - 1; c = _getch()) {
            clave[n++] = (char)c;
        }
        clave[n] = '\0';
        putchar('\n');
        if (strcmp(usuario, "ejemplo1") == 0 && strcmp(clave, "tortilla") == 0) {
            printf("[+] Contraseña correcta.\n[*] Bienvenido, %s.\n", usuario);
            return 0;
        }
        printf("\n[!] ERROR: Contraseña incorrecta.\n[*] Número de intentos: %d.\n\n", intento);
    }
    printf("[!] ERROR: Ha sobrepasado el número de intentos permitidos.\n");
    return 1;
}
