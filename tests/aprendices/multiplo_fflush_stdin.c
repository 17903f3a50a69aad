/* Mistaken: fflush(stdin) after each read, as Windows courses teach, throws away the rest of the
 * line, so two numbers typed on one line are not both read. */
#include <stdio.h>

int main(void) {
    int a = 0, b = 0;
    printf("Inserte un número\n> ");
    scanf("%d", &a);
    fflush(stdin);
    printf("Inserte otro número\n> ");
    scanf("%d", &b);
    fflush(stdin);
    if (b == 0 ? a == 0 : b == -1 || a % b == 0)
        printf("%d es múltiplo de %d\n", a, b);
    else
        printf("%d NO es múltiplo de %d\n", a, b);
    return 0;
}
