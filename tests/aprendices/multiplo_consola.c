/* multiplo for a Windows console: UTF-8 set as its output code page, so "número" shows right. */
#include <stdio.h>
#include <windows.h>

int main(void) {
    int a = 0, b = 0;
    SetConsoleOutputCP(CP_UTF8);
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
