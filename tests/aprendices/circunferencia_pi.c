/* Mistaken: its own π, in float, and the computation in float. */
#include <stdio.h>

int main(void) {
    float radio = 0;
    printf("Ingrese el radio de su circunferencia.\n> ");
    scanf("%f", &radio);
    printf("El área es: %.2f\n", 3.14159265f * radio * radio);
    printf("El perímetro es: %.2f\n", 2 * 3.14159265f * radio);
    return 0;
}
