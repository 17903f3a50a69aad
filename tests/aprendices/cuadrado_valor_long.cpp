// Mistaken: a long long square, which never wraps as the exercise's int does.
#include <iostream>

long long square(long long n) { return n * n; }

int main() {
    long long n = 0;
    std::cout << "Ingrese un número.\n> ";
    std::cin >> n;
    std::cout << "\nEl cuadrado de " << n << " es " << square(n) << ".\n";
    return 0;
}
