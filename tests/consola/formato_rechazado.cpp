// Compiles only when no case macro is set: each macro picks a write that must be refused.
#include <cstdint>

#include "consola.h"

void casos() {
    const std::int32_t n = 1;
    const char c = 'a';
    consola::escribir("%d y %s\n", n, "texto");
    consola::escribir("%.2f%%\n", 1.5f);
#if defined(FALTA_ARGUMENTO)
    consola::escribir("%d y %d\n", n);
#elif defined(SOBRA_ARGUMENTO)
    consola::escribir("%d\n", n, n);
#elif defined(TIPO_EQUIVOCADO)
    consola::escribir("%s\n", n);
#elif defined(CONVERSION_DESCONOCIDA)
    consola::escribir("%x\n", n);
#elif defined(CARACTER_COMO_ENTERO)
    consola::escribir("%d\n", c);
#endif
    (void)c;
}
