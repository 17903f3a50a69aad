// Echo control for standard input when it is a terminal, so a password is typed unseen.
#pragma once

namespace consola {

/// True when standard input is an interactive terminal (a console on Windows).
bool entradaEsTerminal();

/// While it lives, what is typed at standard input's terminal is not shown. The mode found is put
/// back when it ends, and also when Ctrl-C or a signal to stop ends the program meanwhile. Does
/// nothing when standard input is not a terminal.
class SinEco {
public:
    SinEco();
    ~SinEco();
    SinEco(const SinEco&) = delete;
    SinEco& operator=(const SinEco&) = delete;
};

}  // namespace consola
