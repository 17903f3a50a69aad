/* Mistaken: a full buffer on standard output, so no prompt shows before its read. */
#include <stdio.h>

static char bufer[4096];

int main(void) {
    int a = 0, b = 0;
    setvbuf(stdout, bufer, _IOFBF, sizeof bufer);
    printf("Inserte un número\n> ");
    scanf("%d", &a);
    printf("Inserte otro número\n> ");
    scanf("%d", &b);
    if (b == 0 ? a == 0 : b == -1 || a % b == 0)
        printf("%d es múltiplo de %d\n", a, b);
    else
        printf("%d NO es múltiplo de %d\n", a, b);
    return 0;
}
