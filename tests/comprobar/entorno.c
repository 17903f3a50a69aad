/* A learner's hola that shows what it was given: "Hola, mundo!" when its environment holds no
 * variable whose name holds TOKEN, else each of those. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
    int vistas = 0;
    for (char** v = _environ; *v != NULL; ++v) {
        const char* igual = strchr(*v, '=');
        const char* token = strstr(*v, "TOKEN");
        if (igual != NULL && token != NULL && token < igual) {
            (void)printf("%s\n", *v);
            ++vistas;
        }
    }
    if (vistas == 0) {
        (void)printf("Hola, mundo!\n");
    }
    return 0;
}
