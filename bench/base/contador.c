/* Baseline: counting from 1 to 100 by recursion. */
#include <stdio.h>

static void print(int k, int n) {
    if (k > n) return;
    printf("%d, ", k);
    print(k + 1, n);
}

int main(void) {
    print(1, 100);
    putchar('\n');
    return 0;
}
