/* Baseline: area and perimeter of a circle. */
#include <stdio.h>

int main(void) {
    float r = 0;
    puts("Ingrese el radio de su circunferencia.");
    printf("> ");
    scanf("%f", &r);
    printf("El área es: %.2f\n", (double)(float)(3.1416 * r * r));
    printf("El perímetro es: %.2f\n", (double)(float)(6.2832 * r));
    return 0;
}
