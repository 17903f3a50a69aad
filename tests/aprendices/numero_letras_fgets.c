/* numero_letras reading the line with fgets and its number with atoi; puts for the answer. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    static const char *nombres[] = {"uno", "dos",  "tres",  "cuatro", "cinco",
                                    "seis", "siete", "ocho", "nueve",  "diez"};
    char linea[100] = "";
    printf("Ingrese un número entre 1 y 10\n> ");
    fflush(stdout);
    long n = fgets(linea, sizeof linea, stdin) ? atol(linea) : 0;
    puts(n >= 1 && n <= 10 ? nombres[n - 1] : "el número ingresado no es válido");
    return 0;
}
