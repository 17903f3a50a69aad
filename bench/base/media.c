/* Baseline: the mean of up to two reals, ended by a zero. */
#include <stdio.h>

int main(void) {
    float v[2] = {0, 0}, suma = 0;
    int i = 0, n = 0;
    printf("Ingrese hasta %d datos (ingrese 0 para terminar)\n", 2);
    while (i < 2) {
        printf("> ");
        scanf("%f", &v[i]);
        if (v[i] == 0) break;
        i++;
    }
    while (n < 2 && v[n] != 0) suma = v[n++] + suma;
    printf("La media de todos los datos es: %.2f\n", (double)(suma / (float)n));
    return 0;
}
