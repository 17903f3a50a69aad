// cuadrado_directo: square writes the line, in a 32-bit int wrapped by hand.
#include <cstdint>
#include <iostream>

void square(std::int32_t n) {
    const auto u = static_cast<std::uint32_t>(n);
    std::cout << "\nEl cuadrado de " << n << " es " << static_cast<std::int32_t>(u * u) << "\n";
}

int main() {
    std::int32_t n = 0;
    std::cout << "Inserte un número: ";
    std::cin >> n;
    square(n);
    return 0;
}
