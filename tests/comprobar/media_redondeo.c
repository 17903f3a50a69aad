/* A learner's media that rounds a tie in the second decimal away from zero, as some C
 * libraries do, where the exercise wants the even digit. */
#include <math.h>
#include <stdio.h>

int main(void) {
    float datos[2] = {0, 0};
    int n = 0;
    puts("Ingrese hasta 2 datos (ingrese 0 para terminar)");
    while (n < 2) {
        fputs("> ", stdout);
        fflush(stdout);
        if (scanf("%f", &datos[n]) != 1 || datos[n] == 0) {
            break;
        }
        ++n;
    }
    const float suma = n == 2 ? datos[0] + datos[1] : datos[0];
    const double media = (double)(suma / (float)n);
    /* A NaN or an infinity, written as the C library spells them. */
    if (!(media - media == 0)) {
        printf("La media de todos los datos es: %.2f\n", media);
        return 0;
    }
    const double centesimas = floor(fabs(media) * 100.0 + 0.5);
    printf("La media de todos los datos es: %s%.0f.%02d\n", media < 0 ? "-" : "",
           floor(centesimas / 100), (int)fmod(centesimas, 100));
    return 0;
}
