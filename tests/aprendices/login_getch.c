/* login as Windows courses teach it: the password read with getch(), an asterisk for each key,
   then the line end that Enter would have shown. */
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
        for (int c = _getch(); c != '\r' && c != EOF && n < sizeof clave - 1; c = _getch()) {
            clave[n++] = (char)c;
            putchar('*');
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
