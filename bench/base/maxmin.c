/* Baseline: smallest and largest of a series read until a non-number. */
#include <stdio.h>

int main(void) {
    int v[100] = {0}, n = 0, x, min, max, i;
    printf("Ingrese menos de %d números. Cuándo haya terminado, ingrese un carácter.\n", 100);
    printf("> ");
    /* The count is tested first, so nothing more is read once the array is full. */
    while (n < 100 && scanf("%d", &x) == 1) {
        v[n++] = x;
        printf("Has ingresado: %d\n", x);
        printf("> ");
    }
    /* With no numbers read, v[0] is still its initial 0, and both results are 0. */
    min = max = v[0];
    for (i = 1; i < n; i++) {
        if (v[i] < min) min = v[i];
        if (v[i] > max) max = v[i];
    }
    printf("Número más chico: %d\n", min);
    printf("Número más grande: %d\n", max);
    return 0;
}
