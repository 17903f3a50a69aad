/* Mistaken: "numero" where the exercise writes "número". */
#include <stdio.h>

int main(void) {
    int a = 0, b = 0;
    printf("Inserte un numero\n> ");
    scanf("%d", &a);
    printf("Inserte otro numero\n> ");
    scanf("%d", &b);
    /* A b of 0 or -1 is settled before the %, because a % 0 and INT_MIN % -1 are undefined. */
    if (b == 0 ? a == 0 : b == -1 || a % b == 0)
        printf("%d es múltiplo de %d\n", a, b);
    else
        printf("%d NO es múltiplo de %d\n", a, b);
    return 0;
}
