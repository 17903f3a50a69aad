// What both calculator programs share: the banner text and the dialogue after it.
#pragma once

#include <string_view>

/// The banner lines, each written as a line, before the prompt kIndicador.
inline constexpr std::string_view kBanner[] = {
    "           _            _           _       ",
    "  ___ __ _| | ___ _   _| | __ _  __| | ___  _ __ __ _ ",
    " / __/ _` | |/ __| | | | |/ _` |/ _` |/ _ \\| '__/ _` |",
    "| (_| (_| | | (__| |_| | | (_| | (_| | (_) | | | (_| |",
    " \\___\\__,_|_|\\___|\\__,_|_|\\__,_|\\__,_|\\___/|_|  \\__,_|",
    "                                                      ",
    "== SELECCIONE UNA OPERACIÓN ==\n",
    "[+] Suma",
    "[-] Resta",
    "[*] Multiplicación",
    "[/] Division",
};

/// Written after the banner lines, with no line end: the operator is typed after it.
inline constexpr std::string_view kIndicador = "\n> ";

/// Reads the operator and both operands, then writes the result line or the refusal line.
void resolverOperacion();
