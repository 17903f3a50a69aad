// Standard input when it is a terminal (a console on Windows): echo off while a password is
// typed, and nothing typed left behind for the shell when the program ends.
#pragma once

namespace consola {

/// True when standard input is an interactive terminal (a console on Windows).
bool entradaEsTerminal();

/// From the first call on, when standard input is a terminal, what was typed at it and not read
/// is thrown away as the program ends, however it ends (a signal that can be caught included),
/// so the shell never takes it for a command. Input from a pipe or a file is left unread as it
/// is. The readers call it before their first read.
void descartarAlTerminar();

/// While it lives, what is typed at standard input's terminal is not shown. The mode found is put
/// back when it ends, and also when the program ends meanwhile, by exit or by a signal that can
/// be caught, and while it is stopped (Ctrl-Z): echo goes off again whenever it is continued in
/// the foreground. Does nothing when standard input is not a terminal.
class SinEco {
public:
    SinEco();
    ~SinEco();
    SinEco(const SinEco&) = delete;
    SinEco& operator=(const SinEco&) = delete;
};

}  // namespace consola
