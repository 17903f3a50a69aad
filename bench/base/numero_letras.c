/* Baseline: the Spanish name of a number from 1 to 10. */
#include <stdio.h>

int main(void) {
    static const char *nombres[] = {"uno", "dos", "tres", "cuatro", "cinco",
                                    "seis", "siete", "ocho", "nueve", "diez"};
    int n = 0;
    printf("Ingrese un número entre 1 y 10\n> ");
    scanf("%d", &n);
    printf("%s", n >= 1 && n <= 10 ? nombres[n - 1] : "el número ingresado no es válido");
    putchar('\n');
    return 0;
}
