/* numero_letras reading its digits one getchar() at a time. */
#include <stdio.h>

int main(void) {
    static const char *nombres[] = {"uno", "dos",  "tres",  "cuatro", "cinco",
                                    "seis", "siete", "ocho", "nueve",  "diez"};
    printf("Ingrese un número entre 1 y 10\n> ");
    int c = getchar(), signo = 1;
    long n = 0;
    while (c == ' ' || c == '\t') c = getchar();
    if (c == '-') {
        signo = -1;
        c = getchar();
    }
    /* Stops at the first character that is no digit, EOF included, or once n reaches 1000, which
       keeps n from overflowing: 12345 leaves n at 1234, out of range already. Without digits n
       stays 0. */
    while (c >= '0' && c <= '9' && n < 1000) {
        n = n * 10 + (c - '0');
        c = getchar();
    }
    n *= signo;
    if (n >= 1 && n <= 10 && (c < '0' || c > '9'))
        puts(nombres[n - 1]);
    else
        puts("el número ingresado no es válido");
    return 0;
}
