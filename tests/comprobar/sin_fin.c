/* A learner's program that shows a prompt and then never ends, nor reads: for stopping a class
 * under way. */
#include <stdio.h>

int main(void) {
    (void)fputs("> ", stdout);
    (void)fflush(stdout);
    for (;;) {
    }
}
