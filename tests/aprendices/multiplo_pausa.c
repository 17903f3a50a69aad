/* Mistaken for comprobar: system("pause") at the end, as Windows courses teach, asks for a key. */
#include <stdio.h>
#include <stdlib.h>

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
    system("pause");
    return 0;
}
