/* Mistaken: double where the exercise has float, so 16777217 is kept whole. */
#include <stdio.h>

int main(void) {
    double datos[2] = {0, 0};
    int n = 0;
    printf("Ingrese hasta 2 datos (ingrese 0 para terminar)\n");
    while (n < 2) {
        printf("> ");
        if (scanf("%lf", &datos[n]) != 1 || datos[n] == 0) break;
        ++n;
    }
    printf("La media de todos los datos es: %.2f\n", (datos[0] + datos[1]) / n);
    return 0;
}
