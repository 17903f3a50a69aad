/*
 * Makes a run's temporary folder under a name it draws itself, and converts paths between UTF-8
 * and Windows' wide text.
 */
#include <windows.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <memory>
#include <utility>

#include "sistema/arranque_win32.h"
#include "sistema/rutas.h"
#include "texto_ancho.h"
#include "utf8.h"

namespace comprobar {

using cimientos::ancho;
using cimientos::utf8;

std::optional<std::filesystem::path> carpetaNueva(std::string& problema) {
    std::array<wchar_t, MAX_PATH + 1> temporal{};
    const DWORD n = GetTempPathW(static_cast<DWORD>(temporal.size()), temporal.data());
    // 0 is a failure, and a value past the buffer is the size it would have needed; both end in
    // `problema`.
    if (n > 0 && n < temporal.size()) {
        const std::wstring base(temporal.data(), n);
        // The process, the time and a count: unique enough that a collision is a rare retry.
        LARGE_INTEGER ahora{};
        QueryPerformanceCounter(&ahora);
        unsigned long long semilla = static_cast<unsigned long long>(ahora.QuadPart) ^
                                     (static_cast<unsigned long long>(GetCurrentProcessId()) << 40);
        for (int intento = 0; intento < 100; ++intento) {
            // One step of a linear congruential generator, wrapping at 64 bits. The name takes the
            // upper half, as the low bits of such a generator repeat soonest.
            semilla = semilla * 6364136223846793005ULL + 1442695040888963407ULL;
            std::string cifras;
            cimientos::hexadecimal(cifras, (semilla >> 32) & 0xFFFFFFFFULL, 8);
            const std::wstring candidata = base + L"comprobar-" + ancho(cifras);
            // Creating fails on a name that exists, so success means the folder is new.
            if (CreateDirectoryW(candidata.c_str(), nullptr) != 0) {
                return std::filesystem::path(candidata);
            }
            // Only a taken name is worth another draw; another error would just come back.
            if (GetLastError() != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
    }
    problema = "no se pudo crear una carpeta temporal";
    return std::nullopt;
}

std::filesystem::path ruta(std::string_view utf8) {
    return std::filesystem::path(cimientos::ancho(utf8));
}

std::string enUtf8(const std::filesystem::path& ruta) { return cimientos::utf8(ruta.native()); }

}  // namespace comprobar
