// Mistaken: cin.tie(nullptr) with no flush, so the "> " after endl shows only after the answer.
#include <iostream>

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    int a = 0, b = 0;
    std::cout << "Inserte un número" << std::endl << "> ";
    std::cin >> a;
    std::cout << "Inserte otro número" << std::endl << "> ";
    std::cin >> b;
    bool es = b == 0 ? a == 0 : (b == -1 || a % b == 0);
    std::cout << a << (es ? " es múltiplo de " : " NO es múltiplo de ") << b << std::endl;
    return 0;
}
