/* media read a line at a time with getline and atof: one answer per line, so the case of
   several answers on one line, which is scanf's, fails. POSIX's getline: Linux only. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    char *linea = NULL;
    size_t capacidad = 0;
    float suma = 0;
    int n = 0;
    printf("Ingrese hasta 2 datos (ingrese 0 para terminar)\n");
    while (n < 2) {
        printf("> ");
        if (getline(&linea, &capacidad, stdin) < 0)
            break;
        float x = (float)atof(linea);
        if (x == 0)
            break;
        suma += x;
        ++n;
    }
    printf("La media de todos los datos es: %.2f\n", suma / (float)n);
    free(linea);
    return 0;
}
