/* Baseline: the calculator dialogue as a C programmer writes it with printf and scanf. */
#include <stdio.h>

/* The addition is done on unsigned values, where overflow wraps instead of being undefined, and
   the cast to int brings the sign back: 2147483647 + 1 gives -2147483648. */
static float sumar(int a, int b) { return (float)(int)((unsigned)a + (unsigned)b); }
static float restar(int a, int b) { return (float)(int)((unsigned)a - (unsigned)b); }
static float multiplicar(int a, int b) { return (float)(int)((unsigned)a * (unsigned)b); }
/* The division is done in float, so a divisor of 0 gives an infinity or NaN rather than stopping
   the program. */
static float dividir(float a, int b) { return a / (float)b; }

int main(void) {
    /* Stays 0 when the read fails, which sends the switch to its default case. */
    char op = 0;
    float a = 0, b = 0;
    puts("           _            _           _       ");
    puts("  ___ __ _| | ___ _   _| | __ _  __| | ___  _ __ __ _ ");
    puts(" / __/ _` | |/ __| | | | |/ _` |/ _` |/ _ \\| '__/ _` |");
    puts("| (_| (_| | | (__| |_| | | (_| | (_| | (_) | | | (_| |");
    puts(" \\___\\__,_|_|\\___|\\__,_|_|\\__,_|\\__,_|\\___/|_|  \\__,_|");
    puts("                                                      ");
    puts("== SELECCIONE UNA OPERACIÓN ==\n");
    puts("[+] Suma");
    puts("[-] Resta");
    puts("[*] Multiplicación");
    puts("[/] Division");
    printf("\n> ");
    /* %c takes the very first byte typed, even a space. The line end left behind does no harm,
       since %f skips leading white space. */
    scanf("%c", &op);
    printf("Ingrese un número\n> ");
    scanf("%f", &a);
    printf("Ingrese otro número\n> ");
    scanf("%f", &b);
    putchar('\n');
    switch (op) {
        case '+': printf("La suma de %.0f y %.0f es: %.0f\n", a, b, sumar((int)a, (int)b)); break;
        case '-': printf("La diferencia de %.0f y %.0f es: %.0f\n", a, b, restar((int)a, (int)b)); break;
        case '*': printf("El producto de %.0f y %.0f es: %.0f\n", a, b, multiplicar((int)a, (int)b)); break;
        /* Just the divisor loses its fraction: 7 and 2.9 give 7 / 2 = 3.5. */
        case '/': printf("%.0f entre %.0f es: %.1f\n", a, b, dividir(a, (int)b)); break;
        default: puts("[!] Operación no válida."); break;
    }
    return 0;
}
