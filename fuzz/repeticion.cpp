// Replays a fuzz target's inputs without libFuzzer, so that ctest runs every seed through it in
// the ordinary builds: each argument is a file, or a folder whose files are each an input. A
// target's finding aborts, as under libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo);

namespace {

bool repetir(const std::filesystem::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!f && !f.eof()) {
        (void)std::fprintf(stderr, "cannot read %s\n", archivo.c_str());
        return false;
    }
    const std::vector<std::uint8_t> datos(texto.begin(), texto.end());
    LLVMFuzzerTestOneInput(datos.data(), datos.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t vistos = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> archivos;
        if (std::filesystem::is_directory(argv[i])) {
            archivos.assign(std::filesystem::directory_iterator(argv[i]),
                            std::filesystem::directory_iterator());
        } else {
            archivos.emplace_back(argv[i]);
        }
        for (const auto& a : archivos) {
            if (!repetir(a)) {
                return 1;
            }
            ++vistos;
        }
    }
    (void)std::printf("%zu inputs replayed\n", vistos);
    // No input at all is a mistake in the test, not a pass.
    return vistos > 0 ? 0 : 1;
}
