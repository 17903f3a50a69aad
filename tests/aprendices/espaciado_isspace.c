/* Mistaken: isspace() takes a tab for a blank, so "a\tb" is not spaced apart. */
#include <ctype.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    char linea[100] = "";
    printf("Escriba un texto.\n> ");
    if (fgets(linea, sizeof linea, stdin) != NULL) {
        size_t n = strlen(linea);
        for (size_t i = 0; i < n; ++i) {
            putchar(linea[i]);
            if (!isspace((unsigned char)linea[i]) && i + 1 < n &&
                (linea[i + 1] == '\n' || !isspace((unsigned char)linea[i + 1])))
                putchar(' ');
        }
    }
    putchar('\n');
    return 0;
}
