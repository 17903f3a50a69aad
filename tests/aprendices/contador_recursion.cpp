// contador with a recursive function, as the exercise asks.
#include <iostream>

void contar(int n) {
    if (n > 100) return;
    std::cout << n << ", ";
    contar(n + 1);
}

int main() {
    contar(1);
    std::cout << "\n";
    return 0;
}
