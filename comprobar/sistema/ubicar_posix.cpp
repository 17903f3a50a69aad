/*
 * Resolves a program name to an absolute path and recognises scripts by their first two bytes. A
 * name with a slash is tested as given; a bare one is joined to each PATH folder in order, and the
 * first match is returned. The same test, a regular file with execute permission, serves both
 * routes. `problema` is written only on failure.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "sistema/descriptor_posix.h"
#include "sistema/ubicar.h"

namespace comprobar {

bool esGuion(const std::string& ejecutable) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO.
    const Descriptor fd(::open(ejecutable.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    std::array<char, 2> inicio{};
    return fd.fd() >= 0 && ::read(fd.fd(), inicio.data(), 2) == 2 && inicio[0] == '#' &&
           inicio[1] == '!';
}

std::optional<std::string> ubicar(const std::string& programa, std::string& problema) {
    auto ejecutable = [](const std::string& ruta) {
        struct stat st {};
        // Folders usually carry the execute bit too, so access alone would accept them.
        return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               ::access(ruta.c_str(), X_OK) == 0;
    };
    if (programa.find('/') != std::string::npos) {
        if (!ejecutable(programa)) {
            problema = ::access(programa.c_str(), F_OK) == 0
                           ? "«" + programa + "» no es un archivo que se pueda ejecutar"
                           : "no existe «" + programa + "»";
            return std::nullopt;
        }
        return std::filesystem::absolute(programa).string();
    }
    const char* path = std::getenv("PATH");
    std::string_view resto = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto dos = resto.find(':');
        std::string carpeta(resto.substr(0, dos));
        // An empty entry, as in "/bin::/opt", stands for the current folder.
        const std::string candidato =
            (carpeta.empty() ? std::string(".") : carpeta) + "/" + programa;
        if (ejecutable(candidato)) {
            return std::filesystem::absolute(candidato).string();
        }
        if (dos == std::string_view::npos) {
            break;
        }
        resto.remove_prefix(dos + 1);
    }
    // As in a shell: a bare name is looked for on PATH only, even when there is one here.
    problema = "no se encuentra «" + programa + "» en ninguna carpeta del PATH" +
               (ejecutable(programa) ? "; para el de esta carpeta, escribe ./" + programa : "");
    return std::nullopt;
}

}  // namespace comprobar
