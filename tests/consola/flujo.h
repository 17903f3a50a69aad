// A C stream over bytes, for feeding the readers and the C library the same input.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace prueba {

struct Cerrar {
    void operator()(std::FILE* f) const { (void)std::fclose(f); }
};
using Flujo = std::unique_ptr<std::FILE, Cerrar>;

/// A read-only stream over a copy of `bytes`; the copy lives in `almacen` until the stream closes.
inline Flujo abrir(std::string_view bytes, std::string& almacen) {
    almacen.assign(bytes);
    almacen.push_back('\0');  // fmemopen wants a buffer even for no bytes
    return Flujo(fmemopen(almacen.data(), bytes.size(), "r"));
}

}  // namespace prueba
