// calculadora with iostream: the operator is the first byte typed, the numbers floats; the
// integer operations wrap to 32 bits and are kept in a float, as the statement says.
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>

// Truncates toward zero, so -3.9 gives -3. NaN and values outside the range become INT32_MIN,
// since casting them is undefined. The upper test is >= 2^31 because a float cannot hold 2^31 - 1.
static std::int32_t entero(float v) {
    if (std::isnan(v) || v >= 2147483648.0f || v < -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// Brings an unsigned result back to signed: 2000000000 + 2000000000 gives -294967296.
static float envuelto(std::uint32_t v) { return static_cast<float>(static_cast<std::int32_t>(v)); }

int main() {
    const char* arte[] = {"           _            _           _       ",
                          "  ___ __ _| | ___ _   _| | __ _  __| | ___  _ __ __ _ ",
                          " / __/ _` | |/ __| | | | |/ _` |/ _` |/ _ \\| '__/ _` |",
                          "| (_| (_| | | (__| |_| | | (_| | (_| | (_) | | | (_| |",
                          " \\___\\__,_|_|\\___|\\__,_|_|\\__,_|\\__,_|\\___/|_|  \\__,_|",
                          "                                                      "};
    for (const char* l : arte) std::cout << l << "\n";
    std::cout << "== SELECCIONE UNA OPERACIÓN ==\n\n[+] Suma\n[-] Resta\n[*] Multiplicación\n"
                 "[/] Division\n\n> ";
    char op = 0;
    // get takes even a blank or line end as the operator, where >> would skip it.
    std::cin.get(op);
    float a = 0, b = 0;
    std::cout << "Ingrese un número\n> ";
    std::cin >> a;
    std::cout << "Ingrese otro número\n> ";
    std::cin >> b;
    // Operands print rounded although the integer operations truncate them: 2.7 shows as 3 and
    // counts as 2.
    std::cout << "\n" << std::fixed << std::setprecision(0);
    const auto ua = static_cast<std::uint32_t>(entero(a)),
               ub = static_cast<std::uint32_t>(entero(b));
    switch (op) {
        case '+':
            std::cout << "La suma de " << a << " y " << b << " es: " << envuelto(ua + ub) << "\n";
            break;
        case '-':
            std::cout << "La diferencia de " << a << " y " << b << " es: " << envuelto(ua - ub)
                      << "\n";
            break;
        case '*':
            std::cout << "El producto de " << a << " y " << b << " es: " << envuelto(ua * ub)
                      << "\n";
            break;
        case '/':
            // Only the divisor is truncated: 7.5 and 2.9 give 7.5 / 2, written 3.8. A divisor that
            // truncates to 0 gives an infinity or NaN, as the division is in float.
            std::cout << a << " entre " << b << " es: " << std::setprecision(1)
                      << a / static_cast<float>(entero(b)) << "\n";
            break;
        default:
            std::cout << "[!] Operación no válida.\n";
    }
    return 0;
}
