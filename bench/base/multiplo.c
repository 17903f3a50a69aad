/* Baseline: the multiple test with printf and scanf. */
#include <stdio.h>

int main(void) {
    int a = 0, b = 0;
    printf("Inserte un número\n> ");
    scanf("%d", &a);
    printf("Inserte otro número\n> ");
    scanf("%d", &b);
    if (b != 0 && a % b == 0)
        printf("%d es múltiplo de %d", a, b);
    else
        printf("%d NO es múltiplo de %d", a, b);
    putchar('\n');
    return 0;
}
