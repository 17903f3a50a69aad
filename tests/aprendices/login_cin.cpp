// login with its account written in it, words read with cin as scanf("%s") reads them.
#include <iostream>
#include <string>

int main() {
    const std::string usuario = "ejemplo1", clave = "tortilla";
    std::cout << "== LOGIN ==\n\n";
    for (int intento = 1; intento <= 3; ++intento) {
        // Fresh strings each time, so after the input ends both stay empty, match nothing, and the
        // loop still finishes at three.
        std::string u, c;
        std::cout << "[+] Ingrese su nombre de usuario: ";
        std::cin >> u;
        std::cout << "[+] Ingrese su contraseña: ";
        // >> stops at a blank, so the rest of the line is left for the next attempt's user name.
        std::cin >> c;
        if (u == usuario && c == clave) {
            std::cout << "[+] Contraseña correcta.\n[*] Bienvenido, " << u << ".\n";
            return 0;
        }
        std::cout << "\n[!] ERROR: Contraseña incorrecta.\n[*] Número de intentos: " << intento
                  << ".\n\n";
    }
    std::cout << "[!] ERROR: Ha sobrepasado el número de intentos permitidos.\n";
    return 1;
}
