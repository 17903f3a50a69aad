/* media with standard output unbuffered, so no prompt waits for a flush. */
#include <stdio.h>

int main(void) {
    float datos[2] = {0, 0};
    int n = 0;
    setvbuf(stdout, NULL, _IONBF, 0);
    printf("Ingrese hasta 2 datos (ingrese 0 para terminar)\n");
    while (n < 2) {
        printf("> ");
        if (scanf("%f", &datos[n]) != 1 || datos[n] == 0) break;
        ++n;
    }
    float suma = datos[0] + datos[1];
    printf("La media de todos los datos es: %.2f\n", suma / (float)n);
    return 0;
}
