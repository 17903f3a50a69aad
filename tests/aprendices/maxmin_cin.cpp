// maxmin with cin: reads until what is not a whole number, at most 100.
#include <iostream>

int main() {
    int numeros[100];
    int n = 0, x = 0;
    std::cout << "Ingrese menos de 100 números. Cuándo haya terminado, ingrese un carácter.\n> ";
    while (n < 100 && std::cin >> x) {
        numeros[n++] = x;
        std::cout << "Has ingresado: " << x << "\n> ";
    }
    int menor = n > 0 ? numeros[0] : 0, mayor = menor;
    for (int i = 1; i < n; ++i) {
        if (numeros[i] < menor) menor = numeros[i];
        if (numeros[i] > mayor) mayor = numeros[i];
    }
    std::cout << "Número más chico: " << menor << "\nNúmero más grande: " << mayor << "\n";
    return 0;
}
