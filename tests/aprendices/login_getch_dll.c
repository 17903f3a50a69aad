/* login whose getch() is looked up as it runs, as a Python script's msvcrt.getch() is: its
   executable imports no key read, so it is run without a console, and its keys never come. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(void) {
    FARPROC f = GetProcAddress(LoadLibraryA("msvcrt.dll"), "_getch");
    int (*tecla)(void) = (int (*)(void))(void (*)(void))f;
    char usuario[100] = "", clave[100] = "";
    printf("== LOGIN ==\n\n[+] Ingrese su nombre de usuario: ");
    scanf("%99s", usuario);
    printf("[+] Ingrese su contraseña: ");
    size_t n = 0;
    for (int c = tecla(); c != '\r' && c != EOF && n < sizeof clave - 1; c = tecla()) {
        clave[n++] = (char)c;
    }
    clave[n] = '\0';
    printf("\n%s\n", strcmp(clave, "tortilla") == 0 ? "[+] Contraseña correcta." : "[!] ERROR");
    return 0;
}
