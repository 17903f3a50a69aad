// The child a case runs: the learner's program, talked to while it runs (typed to line by line,
// its output collected, its waits for input seen), with every process it starts. An Encargo
// (encargo.h) is a child too, but one of comprobar's own, run to its end on no input with its
// output in files. The few calls the typing needs from each system are here, in hijo_posix.cpp
// and hijo_win32.cpp; the typing itself (tecleo.cpp) is written once on top of them.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "sistema/orden.h"

namespace comprobar {

/// One started run of a program, with every process it starts.
class Hijo {
public:
    /// Starts `orden`; nothing, and `problema` said, when it could not start.
    static std::unique_ptr<Hijo> lanzar(const Orden& orden, std::string& problema);
    ~Hijo();
    Hijo(const Hijo&) = delete;
    Hijo& operator=(const Hijo&) = delete;

    /// True when `enPausa` tells a program blocked reading its input from one that is busy;
    /// where it cannot, `enPausa` only says the input typed so far has been read.
    bool pausasCiertas() const;

    /// Waits at most `plazo` for output, room to type or the end, then appends what standard
    /// output and standard error hold to `r.salida` and `r.error` (each kept under
    /// kSalidaGuardada), counted in `r.llegados` and `r.llegadosError`.
    void recoger(std::chrono::microseconds plazo, Resultado& r);

    /// `linea` as it is to be typed: what the terminal needs so that it arrives unchanged.
    std::string tecleable(std::string_view linea) const;

    /// Types what it can of `texto` without waiting; the bytes it took, zero when there is no
    /// room yet. Once the program has closed its input all of it is taken, to no one.
    std::size_t teclear(std::string_view texto);

    /// True once all that was typed has been read and the program is waiting for more; output
    /// written before is then all in what `recoger` gives.
    bool enPausa();

    /// The end of input, as Ctrl-D (Ctrl-Z on Windows) at the start of a line gives it; a
    /// program that reads again may be given it again.
    void finDeEntrada();

    /// True once the program started has ended.
    bool terminado();

    /// Stops every process the run started and waits until they are gone.
    void parar();

    /// How the program ended; only once `terminado`.
    void fin(Resultado& r) const;

    struct Estado;

private:
    explicit Hijo(std::unique_ptr<Estado> e);
    void leerEstadoAparte();
    std::unique_ptr<Estado> e_;
};

/// comprobar's own first step at a console made for a run (Windows): it hands that console's
/// keyboard over to the comprobar that made it, as `comprobar --teclado`. Nothing to do where
/// runs are at a terminal.
int abrirTeclado();

}  // namespace comprobar
