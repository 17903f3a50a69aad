// A PE file's import table, read from untrusted bytes: every offset is checked before it is
// used, and the walk is bounded, so a damaged or hostile file gives a short list, never a fault.
#include "sistema/imagen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "sistema.h"

namespace comprobar {

namespace {

// More than any real program imports; a hostile table stops here.
constexpr std::size_t kNombresMaximos = 100000;

// The constructor locates the import table and the section table, and the walks then turn each
// loaded address into a file offset with enArchivo and read it with leer. Nothing changes after
// construction, so importa and dlls may be called in either order.
class Pe {
public:
    // A failed check returns with importacion_ still 0, which both walks take as nothing to list.
    explicit Pe(std::string_view d) : d_(d) {
        const auto inicio = leer(0x3C, 4);
        // The size test must come before the second substr, which throws when its start lies past
        // the end.
        if (d_.substr(0, 2) != "MZ" || !inicio || *inicio > d_.size() ||
            d_.substr(*inicio, 4) != std::string_view("PE\0\0", 4)) {
            return;
        }
        // Sums are made in 64 bits, so a 32-bit offset from the file cannot wrap round to a small
        // one that passes leer's check.
        const std::uint64_t coff = *inicio + 4;
        const auto secciones = leer(coff + 2, 2), opcional = leer(coff + 16, 2);
        const std::uint64_t cabeza = coff + 20;
        const auto magia = leer(cabeza, 2);
        if (!secciones || !opcional || !magia || (*magia != 0x10b && *magia != 0x20b)) {
            return;
        }
        // 0x20b marks the 64-bit format, whose thunks take 8 bytes; 0x10b the 32-bit one, with 4.
        ancho_ = *magia == 0x20b ? 8 : 4;
        // The count of data directories, then the import table's, the second.
        const std::uint64_t directorios = cabeza + (ancho_ == 8 ? 108 : 92);
        const auto cuantos = leer(directorios, 4);
        if (!cuantos || *cuantos < 2) {
            return;
        }
        // Skips the 4-byte count and the first 8-byte directory: in a 64-bit file, the count is at
        // cabeza + 108 and this address at cabeza + 120.
        importacion_ = leer(directorios + 4 + 8, 4).value_or(0);
        // The section table follows the optional header, whose length the file itself states.
        tabla_ = cabeza + *opcional;
        secciones_ = *secciones;
    }

    std::vector<std::string> importa() const {
        std::vector<std::string> r;
        if (importacion_ == 0) {
            return r;
        }
        // Descriptors are 20 bytes apart. The step is made on the loaded address and translated
        // afresh each time, not on the file offset.
        for (std::uint64_t d = importacion_;; d += 20) {
            const auto descriptor = enArchivo(d);
            const auto original = descriptor ? leer(*descriptor, 4) : std::nullopt;
            const auto primera = descriptor ? leer(*descriptor + 16, 4) : std::nullopt;
            // A descriptor with neither thunk table ends the list, as does one that cannot be
            // read; names already gathered are kept.
            if (!original || !primera || (*original == 0 && *primera == 0)) {
                return r;
            }
            // The first table is preferred because the second may hold bound addresses instead of
            // names; it serves only when the first is absent.
            if (!nombres(*original != 0 ? *original : *primera, r)) {
                return r;
            }
        }
    }

    // The DLLs the import table names, one per descriptor.
    std::vector<std::string> dlls() const {
        std::vector<std::string> r;
        for (std::uint64_t d = importacion_; importacion_ != 0 && r.size() < kNombresMaximos;
             d += 20) {
            const auto descriptor = enArchivo(d);
            const auto nombre = descriptor ? leer(*descriptor + 12, 4) : std::nullopt;
            const auto en = nombre && *nombre != 0 ? enArchivo(*nombre) : std::nullopt;
            if (!en) {
                return r;
            }
            const auto s = d_.substr(*en);
            // Without a NUL, find gives npos and min picks 256, so a name is cut there or at the
            // end of the file.
            r.emplace_back(s.substr(0, std::min<std::size_t>(s.find('\0'), 256)));
        }
        return r;
    }

private:
    // The names one DLL's thunks give, appended to `r`; false once the bound is reached.
    bool nombres(std::uint64_t thunks, std::vector<std::string>& r) const {
        // The top bit of a thunk marks an import by number: bit 31 when ancho_ is 4, bit 63 when
        // it is 8.
        const std::uint64_t ordinal = std::uint64_t{1} << (ancho_ * 8 - 1);
        for (std::uint64_t t = thunks;; t += ancho_) {
            const auto en = enArchivo(t);
            const auto valor = en ? leer(*en, ancho_) : std::nullopt;
            // A zero thunk ends this DLL's list. An unreadable one does too, yet returns true, so
            // importa goes on to the next descriptor.
            if (!valor || *valor == 0) {
                return true;
            }
            if (r.size() >= kNombresMaximos) {
                return false;
            }
            if ((*valor & ordinal) != 0) {
                continue;  // imported by number: no name to read
            }
            // A two-byte hint, then the name up to its NUL.
            if (const auto nombre = enArchivo((*valor & 0x7FFFFFFF) + 2)) {
                const auto s = d_.substr(*nombre);
                r.emplace_back(s.substr(0, std::min<std::size_t>(s.find('\0'), 256)));
            }
        }
    }

    // A little-endian number of `n` bytes, at most 8 to fit the result. Subtracting from the size,
    // once `en` is known to be within it, avoids an overflowing en + n.
    std::optional<std::uint64_t> leer(std::uint64_t en, std::size_t n) const {
        if (en > d_.size() || n > d_.size() - en) {
            return std::nullopt;
        }
        std::uint64_t v = 0;
        // Goes from the last byte to the first: 0B 02 gives 0x02, then 0x020B.
        for (std::size_t i = n; i-- > 0;) {
            v = (v << 8) | static_cast<unsigned char>(d_[en + i]);
        }
        return v;
    }

    // Where the address `rva` of a loaded section is in the file.
    std::optional<std::uint64_t> enArchivo(std::uint64_t rva) const {
        for (std::uint64_t i = 0; i < secciones_; ++i) {
            const std::uint64_t s = tabla_ + i * 40;
            const auto dir = leer(s + 12, 4), tam = leer(s + 16, 4), off = leer(s + 20, 4);
            if (!dir || !tam || !off) {
                return std::nullopt;
            }
            // The first comparison keeps the unsigned subtraction from wrapping. With a section at
            // 0x1000 stored at 0x400, address 0x1010 gives 0x410. The size is that of the stored
            // data, so an address in a part that exists only in memory has no offset.
            if (rva >= *dir && rva - *dir < *tam && *off + (rva - *dir) < d_.size()) {
                return *off + (rva - *dir);
            }
        }
        return std::nullopt;
    }

    // A view, not a copy: the caller's bytes must outlive this object. The names returned are
    // strings of their own.
    std::string_view d_;
    std::size_t ancho_ = 8;
    std::uint64_t importacion_ = 0, tabla_ = 0, secciones_ = 0;
};

}  // namespace

std::vector<std::string> importaciones(std::string_view contenido) {
    return Pe(contenido).importa();
}

std::vector<std::string> dllsImportadas(std::string_view contenido) { return Pe(contenido).dlls(); }

bool leeElTeclado(std::string_view contenido) {
    // conio.h's reads, with and without the underscore MinGW's old names drop, and the
    // console's key reads they are made of.
    static constexpr std::array<std::string_view, 22> kLecturas = {"_getch",
                                                                   "_getche",
                                                                   "_getwch",
                                                                   "_getwche",
                                                                   "_getch_nolock",
                                                                   "_getwch_nolock",
                                                                   "getch",
                                                                   "getche",
                                                                   "_kbhit",
                                                                   "kbhit",
                                                                   "_cgets",
                                                                   "_cgetws",
                                                                   "_cscanf",
                                                                   "_cwscanf",
                                                                   "_ungetch",
                                                                   "_ungetwch",
                                                                   "ReadConsoleInputA",
                                                                   "ReadConsoleInputW",
                                                                   "ReadConsoleInputExA",
                                                                   "ReadConsoleInputExW",
                                                                   "PeekConsoleInputA",
                                                                   "PeekConsoleInputW"};
    const auto nombres = importaciones(contenido);
    // Names must match whole and in the same case; a function imported only by number is not
    // found.
    return std::any_of(nombres.begin(), nombres.end(), [](const std::string& n) {
        return std::find(kLecturas.begin(), kLecturas.end(), n) != kLecturas.end();
    });
}

bool ejecutableLeeElTeclado(const std::string& ejecutable) {
    std::string contenido;
    // The read must come first: it fills `contenido`, and && skips the search when it did not go
    // well.
    return cimientos::leerArchivo(ejecutable, kEjecutableMaximo, contenido) ==
               cimientos::Lectura::bien &&
           leeElTeclado(contenido);
}

}  // namespace comprobar
