// The zip written here: Debian has no libarchive for MinGW. Stored, not deflated (a page is a
// few kilobytes), names flagged UTF-8 (bit 11), no ZIP64: the sizes are refused past its limits.
#include <array>
#include <chrono>
#include <cstdint>
#include <numeric>

#include "clase/clase.h"
#include "clase/zip.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

constexpr std::array<std::uint32_t, 256> kTablaCrc = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        t[i] = c;
    }
    return t;
}();

std::uint32_t crc32(const std::string& bytes) {
    return ~std::accumulate(
        bytes.begin(), bytes.end(), std::uint32_t{0xFFFFFFFFU}, [](std::uint32_t c, char b) {
            return kTablaCrc[(c ^ static_cast<unsigned char>(b)) & 0xFFU] ^ (c >> 8);
        });
}

void poner(std::string& r, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        r += static_cast<char>((v >> (8 * i)) & 0xFFU);
    }
}

// Now in MS-DOS's form: the time, then the date.
std::pair<std::uint32_t, std::uint32_t> ahoraDos() {
    using namespace std::chrono;
    const auto ahora = floor<seconds>(system_clock::now());
    const auto dia = floor<days>(ahora);
    const year_month_day f{dia};
    const hh_mm_ss h{ahora - dia};
    const auto hora = static_cast<std::uint32_t>(
        h.hours().count() << 11 | h.minutes().count() << 5 | h.seconds().count() / 2);
    const auto fecha =
        static_cast<std::uint32_t>((static_cast<int>(f.year()) - 1980) << 9 |
                                   static_cast<int>(static_cast<unsigned>(f.month())) << 5 |
                                   static_cast<int>(static_cast<unsigned>(f.day())));
    return {hora, fecha};
}

// A file's header, local or in the central directory, up to its name.
std::string cabecera(bool central, const ArchivoDeZip& f, std::uint32_t crc,
                     std::pair<std::uint32_t, std::uint32_t> cuando, std::uint32_t donde) {
    std::string r;
    poner(r, central ? 0x02014B50U : 0x04034B50U, 4);
    if (central) {
        poner(r, 20, 2);  // made by: MS-DOS, 2.0
    }
    poner(r, 20, 2);       // needed to extract
    poner(r, 0x0800U, 2);  // names in UTF-8
    poner(r, 0, 2);        // stored
    poner(r, cuando.first, 2);
    poner(r, cuando.second, 2);
    poner(r, crc, 4);
    poner(r, static_cast<std::uint32_t>(f.contenido.size()), 4);
    poner(r, static_cast<std::uint32_t>(f.contenido.size()), 4);
    poner(r, static_cast<std::uint32_t>(f.ruta.size()), 2);
    poner(r, 0, 2);  // no extra field
    if (central) {
        poner(r, 0, 2);  // no comment
        poner(r, 0, 2);  // disk 0
        poner(r, 0, 2);  // internal attributes
        poner(r, 0, 4);  // external attributes
        poner(r, donde, 4);
    }
    return r + f.ruta;
}

}  // namespace

bool escribirZip(const std::filesystem::path& destino, const std::vector<ArchivoDeZip>& archivos,
                 std::string& problema) {
    constexpr std::size_t kLimite = 0xFFFFFFFFU;
    std::string r, central;
    const auto cuando = ahoraDos();
    for (const auto& f : archivos) {
        if (archivos.size() >= 0xFFFFU || f.ruta.size() >= 0xFFFFU ||
            r.size() + central.size() + f.contenido.size() + 2 * f.ruta.size() + 128 >= kLimite) {
            problema = "«" + visible(enUtf8(destino)) + "» sería demasiado grande para un zip";
            return false;
        }
        const std::uint32_t crc = crc32(f.contenido);
        central += cabecera(true, f, crc, cuando, static_cast<std::uint32_t>(r.size()));
        r += cabecera(false, f, crc, cuando, 0) + f.contenido;
    }
    const auto inicio = static_cast<std::uint32_t>(r.size());
    r += central;
    poner(r, 0x06054B50U, 4);
    poner(r, 0, 2);
    poner(r, 0, 2);
    poner(r, static_cast<std::uint32_t>(archivos.size()), 2);
    poner(r, static_cast<std::uint32_t>(archivos.size()), 2);
    poner(r, static_cast<std::uint32_t>(central.size()), 4);
    poner(r, inicio, 4);
    poner(r, 0, 2);  // no comment
    return escribirArchivo(destino, r, problema);
}

}  // namespace comprobar
