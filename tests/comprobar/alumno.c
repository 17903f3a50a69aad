/* A learner's multiplo, right or wrong as its argument says, for comprobar's own tests:
 *   bien        the exercise done right, with the choices a learner would make
 *   sin_vaciar  never shows its prompts before it reads: fully buffered output
 *   sin_fflush  right, as courses teach it: printf then scanf, with no fflush
 *   tarde       reads first and shows each prompt after the read
 *   cierra      closes its input after the first read, then writes on
 *   escapa      leaves its session in a child that forks again, all never ending (Linux)
 *   revienta    crashes after the first read
 *   bucle       never ends, and leaves a child of its own that never ends either
 *   lento       right, but first computes for 1.5 s of processor time, as a runtime's start does
 *   gira        computes for ever before its first prompt
 *   oculto      as tarde, but first asks the system to let no other process look into it
 *               (not dumpable, Linux)
 *   error       writes a note on standard error
 *   estado      ends with status 1
 *   lf          writes bare line feeds on Windows, where CR LF is expected
 *   eco         copies its input to its output and nothing else
 *   enorme      writes 10 MB before its first prompt
 *   memoria     takes 256 MiB, every page written, before its first prompt; ends with status 3
 *               and says so on standard error when it is refused
 *   solo_tres   right, and says on standard error when it was given more open descriptors
 *               than its three standard streams (Linux)
 *   entorno     right, but first writes each variable of its environment whose name holds
 *               TOKEN, as a program that shows all it was given would
 *   ancho       right, its first prompt written as a wide string in the locale its
 *               environment names: with no UTF-8 there, printf gives nothing of it (Linux)
 * A second argument, when there is one, must arrive as RARO or as TAL_CUAL, or the program says
 * so on standard error: blanks, quotes and backslashes survive the way comprobar starts it, and
 * a word that names a file of the folder comprobar runs in is not made a path. */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wchar.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
extern char** environ;
#endif

#define RARO "dos  blancos, \"comillas\", 'sueltas', \\ barra, \\\" y \\\\"
#define TAL_CUAL "ejecucion.py"

/* 256 blocks of 1 MiB, kept: a limit of the address space or of the memory committed refuses
 * one of them. */
static void tomar_memoria(void) {
    for (int i = 0; i < 256; ++i) {
        char* bloque = malloc(1 << 20);
        if (bloque == NULL) {
            (void)fputs("sin memoria\n", stderr);
            exit(3);
        }
        memset(bloque, i, 1 << 20);
    }
}

static void preguntar(const char* texto, const char* modo) {
    (void)fputs(texto, stdout);
    if (strcmp(modo, "sin_vaciar") != 0 && strcmp(modo, "sin_fflush") != 0) {
        (void)fflush(stdout);
    }
}

static int leer(const char* modo, const char* pregunta) {
    int n = 0;
    const int tarde = strcmp(modo, "tarde") == 0 || strcmp(modo, "oculto") == 0;
    if (!tarde) {
        preguntar(pregunta, modo);
    }
    /* NOLINTNEXTLINE(cert-err34-c): read as a learner reads */
    if (scanf("%d", &n) != 1) {
        n = 0;
    }
    if (tarde) {
        preguntar(pregunta, modo);
    }
    return n;
}

static void sin_fin(void) {
#ifdef _WIN32
    /* A second copy of this program, looping as well. */
    char nombre[MAX_PATH];
    STARTUPINFOA si;
    PROCESS_INFORMATION pi;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    GetModuleFileNameA(NULL, nombre, sizeof nombre);
    char orden[MAX_PATH + 16];
    (void)snprintf(orden, sizeof orden, "\"%s\" bucle_hijo", nombre);
    CreateProcessA(nombre, orden, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi);
#else
    if (fork() == 0) {
        for (;;) {
            pause();
        }
    }
#endif
    for (;;) {
    }
}

/* Until the program has taken `hasta` of clock(): processor time on Linux, the wall clock's on
 * Windows, so as long a start or longer. */
static void calcular(clock_t hasta) {
    while (clock() < hasta) {
    }
}

#ifndef _WIN32
static void escapar(void) {
    if (fork() == 0) {
        (void)setsid();
        if (fork() == 0) {
            for (;;) {
            }
        }
        for (;;) {
            pause();
        }
    }
}
#endif

int main(int argc, char** argv) {
    const char* modo = argc > 1 ? argv[1] : "bien";
    if (argc > 2 && strcmp(argv[2], RARO) != 0 && strcmp(argv[2], TAL_CUAL) != 0) {
        (void)fprintf(stderr, "llegó [%s]\n", argv[2]);
    }
    if (strcmp(modo, "bucle_hijo") == 0) {
        for (;;) {
        }
    }
    if (strcmp(modo, "eco") == 0) {
        int c;
        while ((c = getchar()) != EOF) {
            (void)putchar(c);
        }
        return 0;
    }
#ifdef _WIN32
    if (strcmp(modo, "lf") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);
    }
#endif
    if (strcmp(modo, "sin_vaciar") == 0) {
        (void)setvbuf(stdout, NULL, _IOFBF, 1 << 16);
    }
    if (strcmp(modo, "enorme") == 0) {
        for (int i = 0; i < 10 * 1024; ++i) {
            (void)printf("%01023d\n", i);
        }
    }
    if (strcmp(modo, "memoria") == 0) {
        tomar_memoria();
    }
    if (strcmp(modo, "error") == 0) {
        (void)fputs("aviso: empiezo\n", stderr);
    }
#ifndef _WIN32
    for (int fd = 3; strcmp(modo, "solo_tres") == 0 && fd < 1024; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) {
            (void)fprintf(stderr, "abierto: %d\n", fd);
        }
    }
#endif
#ifndef _WIN32
    if (strcmp(modo, "oculto") == 0) {
        (void)prctl(PR_SET_DUMPABLE, 0);
    }
    if (strcmp(modo, "escapa") == 0) {
        escapar();
    }
#endif
    if (strcmp(modo, "entorno") == 0) {
        for (char** v = environ; *v != NULL; ++v) {
            const char* igual = strchr(*v, '=');
            const char* token = strstr(*v, "TOKEN");
            if (igual != NULL && token != NULL && token < igual) {
                (void)printf("%s\n", *v);
            }
        }
    }
    if (strcmp(modo, "ancho") == 0) {
        (void)setlocale(LC_ALL, "");
        (void)printf("%ls", L"Inserte un número\n> ");
        (void)fflush(stdout);
    }
    if (strcmp(modo, "lento") == 0) {
        calcular(CLOCKS_PER_SEC * 3 / 2);
    }
    if (strcmp(modo, "gira") == 0) {
        for (;;) {
        }
    }
    const int a = leer(modo, strcmp(modo, "ancho") == 0 ? "" : "Inserte un número\n> ");
    if (strcmp(modo, "revienta") == 0) {
        volatile int* nada = NULL;
        /* cppcheck-suppress nullPointer ; this learner's program crashes on purpose */
        *nada = a;
    }
    if (strcmp(modo, "bucle") == 0) {
        sin_fin();
    }
    if (strcmp(modo, "cierra") == 0) {
        (void)fclose(stdin);
#ifdef _WIN32
        Sleep(50);
#else
        (void)usleep(50000);
#endif
    }
    const int b = strcmp(modo, "cierra") == 0 ? 4 : leer(modo, "Inserte otro número\n> ");
    if (strcmp(modo, "cierra") == 0) {
        preguntar("Inserte otro número\n> ", modo);
    }
    /* Only 0 is a multiple of 0; -1 divides everything, and INT_MIN % -1 must not be tried. */
    const int es = b == 0 ? a == 0 : b == -1 || a % b == 0;
    (void)printf(es ? "%d es múltiplo de %d\n" : "%d NO es múltiplo de %d\n", a, b);
    return strcmp(modo, "estado") == 0 ? 1 : 0;
}
