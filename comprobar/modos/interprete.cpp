#include "modos/interprete.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "sistema/rutas.h"

namespace comprobar {

bool esInterprete(const std::string& ejecutable) {
    std::string nombre = enUtf8(ruta(ejecutable).filename());
    std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (nombre.ends_with(".exe")) {
        nombre.resize(nombre.size() - 4);
    }
    while (!nombre.empty() && ((nombre.back() >= '0' && nombre.back() <= '9') ||
                               nombre.back() == '.' || nombre.back() == '-')) {
        nombre.pop_back();
    }
    constexpr std::string_view kInterpretes[] = {"python", "pypy", "py",    "node",   "ruby",
                                                 "perl",   "php",  "lua",   "bash",   "sh",
                                                 "dash",   "java", "julia", "rscript"};
    return std::find(std::begin(kInterpretes), std::end(kInterpretes), nombre) !=
           std::end(kInterpretes);
}

std::vector<std::string> argumentosDe(const std::string& ejecutable,
                                      const std::vector<std::string>& orden) {
    std::vector<std::string> r{ejecutable};
    bool guion = esInterprete(ejecutable);
    for (std::size_t i = 1; i < orden.size(); ++i) {
        const std::string& a = orden[i];
        std::error_code e;
        const auto nombre = ruta(a);
        if (guion && !a.starts_with("-")) {
            guion = false;
            if (nombre.is_relative() && std::filesystem::is_regular_file(nombre, e)) {
                r.push_back(enUtf8(std::filesystem::absolute(nombre, e)));
                continue;
            }
        }
        r.push_back(a);
    }
    return r;
}

}  // namespace comprobar
