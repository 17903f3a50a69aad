/* Baseline: a line written back letter-spaced, from malloc'd memory. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
    char t[100] = "";
    size_t n, i, j = 0;
    char *r;
    printf("Escriba un texto.\n> ");
    if (!fgets(t, sizeof t, stdin)) t[0] = '\0';
    n = strlen(t);
    /* Each byte brings at most one space with it, so 2 * n plus the terminator is enough. */
    r = malloc(2 * n + 1);
    if (!r) return 0;
    for (i = 0; i < n; i++) {
        r[j++] = t[i];
        /* Spaces go only between two non-space bytes: "ab c" becomes "a b c". */
        if (t[i] != ' ' && i + 1 < n && t[i + 1] != ' ') r[j++] = ' ';
    }
    r[j] = '\0';
    puts(r);
    free(r);
    return 0;
}
