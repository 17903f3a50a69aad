/* Baseline: the square computed by a routine and printed by main. */
#include <stdio.h>

int main(void) {
    int n = 0;
    printf("Ingrese un número.\n> ");
    scanf("%d", &n);
    printf("\nEl cuadrado de %d es %d.\n", n, (int)((unsigned)n * (unsigned)n));
    return 0;
}
