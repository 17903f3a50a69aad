/*
 * Writes the greeting; puts itself adds the line end.
 */
#include <stdio.h>

int main(void) {
    puts("Hola, mundo!");
    return 0;
}
