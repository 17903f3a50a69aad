// A stranger's executable, read for the functions it imports: any bytes, since a class's
// programs are anyone's. Whatever they are, the reader stays within them and gives a bounded
// list, and a keyboard read is told from that list alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exigir.h"
#include "sistema/imagen.h"

namespace {

void exigir(bool cierto, const char* que) { fuzz::exigir(cierto, "import table", que); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace comprobar;
    const std::string_view bytes(reinterpret_cast<const char*>(datos), largo);
    const auto nombres = importaciones(bytes);
    exigir(nombres.size() <= 100000, "too many names");
    exigir(std::all_of(nombres.begin(), nombres.end(),
                       [](const std::string& n) { return n.size() <= 256; }),
           "a name past its bound");
    const auto dlls = dllsImportadas(bytes);
    exigir(
        dlls.size() <= 100000 && std::all_of(dlls.begin(), dlls.end(),
                                             [](const std::string& n) { return n.size() <= 256; }),
        "a DLL's name or their count past its bound");
    const bool getch = std::find(nombres.begin(), nombres.end(), "_getch") != nombres.end();
    exigir(!getch || leeElTeclado(bytes), "_getch imported and not told");
    return 0;
}
