/* Baseline: the square printed by the routine itself. */
#include <stdio.h>

static void square(int n) { printf("\nEl cuadrado de %d es %d\n", n, (int)((unsigned)n * (unsigned)n)); }

int main(void) {
    int n = 0;
    printf("Inserte un número: ");
    scanf("%d", &n);
    square(n);
    return 0;
}
