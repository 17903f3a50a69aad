/* multiplo read a line at a time with fgets and strtol: one answer per line, so the case of
   two answers on one line, which is scanf's, fails. */
#include <stdio.h>
#include <stdlib.h>

static long leer(void) {
    char linea[100];
    return fgets(linea, sizeof linea, stdin) ? strtol(linea, NULL, 10) : 0;
}

int main(void) {
    printf("Inserte un número\n> ");
    int a = (int)leer();
    printf("Inserte otro número\n> ");
    int b = (int)leer();
    if (b == 0 ? a == 0 : b == -1 || a % b == 0)
        printf("%d es múltiplo de %d\n", a, b);
    else
        printf("%d NO es múltiplo de %d\n", a, b);
    return 0;
}
