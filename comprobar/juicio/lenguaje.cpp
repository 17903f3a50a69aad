/*
 * Names the language of a learner's program from its command first and from the bytes of its file
 * only after that. lenguajeDe settles interpreters and scripts by esInterprete and esGuion, so
 * those are never loaded; the rest are read whole and handed to usaCxx. That asks Elf for the
 * libraries an ELF file needs, and otherwise searches the raw bytes for names that the C++ library
 * leaves. No state is kept between calls.
 */
#include "juicio/lenguaje.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "sistema.h"
#include "sistema/imagen.h"
#include "sistema/rutas.h"
#include "sistema/ubicar.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// The few fields of an ELF file that name the libraries it needs, read with bounds checked.
class Elf {
public:
    // The view is not a copy: the bytes must outlive this object and the names necesita gives.
    explicit Elf(std::string_view d) : d_(d) {}

    // To be asked before necesita, which indexes the class and byte order bytes, 4 and 5, with no
    // check of its own. 0x40 is the size of a 64-bit header.
    bool valido() const {
        return d_.size() >= 0x40 &&
               d_.substr(0, 4) ==
                   "\x7f"
                   "ELF" &&
               (d_[4] == 1 || d_[4] == 2) && (d_[5] == 1 || d_[5] == 2);
    }

    // The names in DT_NEEDED, as the dynamic section gives them.
    std::vector<std::string_view> necesita() const {
        std::vector<std::string_view> r;
        const bool b64 = d_[4] == 2;
        const std::size_t w = b64 ? 8 : 4;
        // Each field has two offsets, 64-bit first, as the wider addresses push the later fields
        // along.
        const auto phoff = leer(b64 ? 0x20 : 0x1C, w);
        const auto phent = leer(b64 ? 0x36 : 0x2A, 2);
        const auto phnum = leer(b64 ? 0x38 : 0x2C, 2);
        if (!phoff || !phent || !phnum) {
            return r;
        }
        std::optional<std::uint64_t> dinamico, tamano, strtab;
        for (std::uint64_t i = 0; i < *phnum; ++i) {
            const std::uint64_t p = *phoff + i * *phent;
            // A header beyond the end of the file reads as nullopt, which is not equal to 2, so it
            // is passed over.
            if (leer(p, 4) == 2) {  // PT_DYNAMIC
                dinamico = leer(p + (b64 ? 8 : 4), w);
                tamano = leer(p + (b64 ? 32 : 16), w);
            }
        }
        if (!dinamico || !tamano) {
            return r;
        }
        // The names are offsets into the string table, whose own entry may come after them, so
        // they wait here until the walk is over.
        std::vector<std::uint64_t> nombres;
        for (std::uint64_t e = *dinamico; e + 2 * w <= *dinamico + *tamano; e += 2 * w) {
            const auto tag = leer(e, w), valor = leer(e + w, w);
            if (!tag || !valor || *tag == 0) {
                break;
            }
            if (*tag == 1) {  // DT_NEEDED
                nombres.push_back(*valor);
            } else if (*tag == 5) {  // DT_STRTAB, an address
                strtab = enArchivo(*valor, b64, *phoff, *phent, *phnum);
            }
        }
        for (const auto n : nombres) {
            if (strtab && *strtab + n < d_.size()) {
                const auto s = d_.substr(*strtab + n);
                // Without a closing NUL, find gives npos and the name runs to the end of the file.
                r.push_back(s.substr(0, s.find('\0')));
            }
        }
        return r;
    }

private:
    std::optional<std::uint64_t> leer(std::uint64_t en, std::size_t n) const {
        // Compared by subtraction, as en + n could wrap round for a huge offset.
        if (en > d_.size() || n > d_.size() - en) {
            return std::nullopt;
        }
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // The most significant byte goes first into v: in a little-endian file the bytes 34 12
            // are taken from the last one back and give 0x1234.
            const auto byte = static_cast<unsigned char>(d_[en + (d_[5] == 1 ? n - 1 - i : i)]);
            v = (v << 8) | byte;
        }
        return v;
    }

    // Where the address `va` of a loaded segment is in the file.
    std::optional<std::uint64_t> enArchivo(std::uint64_t va, bool b64, std::uint64_t phoff,
                                           std::uint64_t phent, std::uint64_t phnum) const {
        const std::size_t w = b64 ? 8 : 4;
        for (std::uint64_t i = 0; i < phnum; ++i) {
            const std::uint64_t p = phoff + i * phent;
            const auto off = leer(p + (b64 ? 8 : 4), w), dir = leer(p + (b64 ? 16 : 8), w),
                       tam = leer(p + (b64 ? 32 : 16), w);
            // With a segment at address 0x400000 and file offset 0x1000, the address 0x400200 is
            // at 0x1200.
            if (leer(p, 4) == 1 && off && dir && tam && va >= *dir && va - *dir < *tam) {
                return *off + (va - *dir);
            }
        }
        return std::nullopt;
    }

    std::string_view d_;
};

}  // namespace

bool esInterprete(const std::string& ejecutable) {
    std::string nombre = minusculas(enUtf8(ruta(ejecutable).filename()));
    if (nombre.ends_with(".exe")) {
        nombre.resize(nombre.size() - 4);
    }
    // Drops a version after the name: python3.11 and python3.11.exe both end as python. The .exe
    // has to go first, or its letters would stop this loop.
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

bool usaCxx(std::string_view contenido) {
    const Elf elf(contenido);
    if (elf.valido()) {
        const auto necesita = elf.necesita();
        // Compared by prefix, since the names carry a suffix such as .so.6. An ELF file that needs
        // neither goes on to the search below.
        if (std::any_of(necesita.begin(), necesita.end(), [](std::string_view n) {
                return n.starts_with("libstdc++") || n.starts_with("libc++");
            })) {
            return true;
        }
    } else if (contenido.starts_with("MZ") &&
               minusculas(contenido).find("libstdc++") != std::string::npos) {
        return true;  // a DLL imported by a MinGW build
    }
    // Built statically: libstdc++'s type name of std::exception, kept in a stripped file too.
    return contenido.find("St9exception") != std::string_view::npos;
}

Lenguaje lenguajeDe(const std::string& ejecutable) {
    if (esInterprete(ejecutable) || esGuion(ejecutable)) {
        return Lenguaje::otro;
    }
    std::string contenido;
    if (cimientos::leerArchivo(ejecutable, kEjecutableMaximo, contenido) !=
        cimientos::Lectura::bien) {
        // A file that was not read well counts as C, with no error told.
        return Lenguaje::c;
    }
    return usaCxx(contenido) ? Lenguaje::cpp : Lenguaje::c;
}

}  // namespace comprobar
