// circunferencia with cin and printf: π as 3.1416 in double, the radius a float.
#include <cstdio>
#include <iostream>

int main() {
    const double pi = 3.1416;
    float radio = 0;
    std::cout << "Ingrese el radio de su circunferencia.\n> ";
    std::cin >> radio;
    const float area = static_cast<float>(pi * radio * radio);
    const float perimetro = static_cast<float>(6.2832 * radio);
    std::printf("El área es: %.2f\nEl perímetro es: %.2f\n", area, perimetro);
    return 0;
}
