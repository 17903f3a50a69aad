/* Mistaken: faithful but for its encoding. The test saves it as Windows-1252, as an editor set
   to that encoding would, so each "ú" is written as the one byte 0xFA. */
#include <stdio.h>

int main(void) {
    int a = 0, b = 0;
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
