/* A learner's media that rounds a tie in the second decimal away from zero, as some C
 * libraries do, where the exercise wants the even digit. */
#include <math.h>
#include <stdio.h>

int main(void) {
    float datos[2] = {0, 0};
    int n = 0;
    (void)puts("Ingrese hasta 2 datos (ingrese 0 para terminar)");
    while (n < 2) {
        (void)fputs("> ", stdout);
        (void)fflush(stdout);
        /* NOLINTNEXTLINE(cert-err34-c): read as a learner reads */
        if (scanf("%f", &datos[n]) != 1 || datos[n] == 0) {
            break;
        }
        ++n;
    }
    const float suma = n == 2 ? datos[0] + datos[1] : datos[0];
    const double media = (double)(suma / (float)n);
    /* A NaN or an infinity, written as the C library spells them. */
    if (!(media - media == 0)) {
        (void)printf("La media de todos los datos es: %.2f\n", media);
        return 0;
    }
    const double centesimas = floor(fabs(media) * 100.0 + 0.5);
    (void)printf("La media de todos los datos es: %s%.0f.%02d\n", media < 0 ? "-" : "",
                 floor(centesimas / 100), (int)fmod(centesimas, 100));
    return 0;
}
