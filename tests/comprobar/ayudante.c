/* A program for comprobar's tests of hostile case files, doing what its argument says:
 *   eco       copies its input to its output
 *   casa      says whether HOME names the folder it runs in
 *   desborda  writes 65 MiB on standard output, then 65 MiB on standard error: more than
 *             comprobar keeps of either */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <direct.h>
#define getcwd _getcwd
#define strcasecmp _stricmp
#else
#include <strings.h>
#include <unistd.h>
#endif

static void verter(FILE* destino) {
    static char bloque[1 << 16];
    memset(bloque, 'x', sizeof bloque);
    for (int i = 0; i < 65 * 16; ++i) {
        (void)fwrite(bloque, 1, sizeof bloque, destino);
    }
}

int main(int argc, char** argv) {
    const char* modo = argc > 1 ? argv[1] : "eco";
    if (strcmp(modo, "casa") == 0) {
        char aqui[4096];
        const char* casa = getenv("HOME");
        if (getcwd(aqui, sizeof aqui) == NULL) {
            return 3;
        }
        if (casa != NULL && strcasecmp(casa, aqui) == 0) {
            (void)puts("HOME es la carpeta del caso");
        } else {
            (void)printf("HOME es %s y la carpeta, %s\n", casa != NULL ? casa : "(nada)", aqui);
        }
        return 0;
    }
    if (strcmp(modo, "desborda") == 0) {
        verter(stdout);
        (void)fflush(stdout);
        verter(stderr);
        return 0;
    }
    int c;
    while ((c = getchar()) != EOF) {
        (void)putchar(c);
    }
    return 0;
}
