/* Mistaken: media in Spanish, as a course may teach it with setlocale, so printf writes "3,50"
   where the exercise writes "3.50" (and scanf reads "2,5"). */
#include <locale.h>
#include <stdio.h>

int main(void) {
    float datos[2] = {0, 0};
    int n = 0;
    setlocale(LC_ALL, "Spanish");
    printf("Ingrese hasta 2 datos (ingrese 0 para terminar)\n");
    while (n < 2) {
        printf("> ");
        fflush(stdout);
        if (scanf("%f", &datos[n]) != 1 || datos[n] == 0) break;
        ++n;
    }
    float suma = datos[0] + datos[1];
    printf("La media de todos los datos es: %.2f\n", suma / (float)n);
    return 0;
}
