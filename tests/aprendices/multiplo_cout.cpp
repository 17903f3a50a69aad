// multiplo with iostream as courses teach it: cout, then cin, which flushes cout first.
#include <iostream>

int main() {
    int a = 0, b = 0;
    std::cout << "Inserte un número\n> ";
    std::cin >> a;
    std::cout << "Inserte otro número\n> ";
    std::cin >> b;
    bool es = b == 0 ? a == 0 : (b == -1 || a % b == 0);
    std::cout << a << (es ? " es múltiplo de " : " NO es múltiplo de ") << b << "\n";
    return 0;
}
