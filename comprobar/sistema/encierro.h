// What shuts a class's compilers and runs in, where the system has it.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "sistema/orden.h"

namespace comprobar {

/// How strangers' sources and programs are shut in here. `programa` is what shuts them in
/// (empty where nothing does); `porQue` says why nothing does, and `remedio` how to have it or
/// do without; `aparte` is
/// true when each run can also have processes and a /tmp of its own, below the comprobar that
/// times it; `palabras` says, for the report's first lines, what is and is not kept from them.
struct Encierro {
    std::string programa;
    std::string porQue, remedio;
    bool aparte = false;
    std::string palabras;
};

/// What this system can shut a class's runs in, found out by trying it with `comprobar`, our
/// own executable, as a run will use it.
Encierro encierroPosible(const std::string& comprobar);

/// What a shut-in process is given beyond the system's programs and libraries (/usr, /lib*, the
/// few files of /etc the dynamic loader reads), every path canonical.
struct Muros {
    // Files and folders it reads: where they are, and where it sees them.
    std::vector<std::pair<std::string, std::string>> legibles;
    // Folders it writes in, seen where they are.
    std::vector<std::string> escribibles;
    // Empty folders of its own, besides /tmp, each holding at most `tamano` bytes; the first is
    // its TMPDIR.
    std::vector<std::string> propias;
    std::size_t tamano = 0;
    std::string carpeta;  // where it starts, as it sees it
    // A read-only /dev with terminals of its own and a /dev/shm of `tamano` bytes, as a run
    // needs; else only null, zero and urandom.
    bool terminales = true;
    // A stranger's files it reads: where they are, and where it sees them; each alone, with
    // nothing beside it (what `legibles` gives a program installed outside the system).
    std::vector<std::pair<std::string, std::string>> ajenos = {};
};

/// `orden` shut in by `programa`, as encierroPosible gave it: it sees only what `muros` name,
/// writes only there and in a /tmp of its own (gone when it ends), has no network, no
/// terminal of the caller's and a session of its own; nothing it starts reaches out either,
/// and its command line, which the sandbox's processes see, names only what `orden` does.
/// Unchanged when `programa` is empty.
void encerrar(Orden& orden, const std::string& programa, const Muros& muros);

/// The path with every link resolved, or itself when it cannot be.
std::string canonica(const std::string& ruta);

}  // namespace comprobar
