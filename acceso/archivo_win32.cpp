#include <windows.h>

#include <cstdlib>
#include <iterator>

#include "archivo.h"
#include "texto_ancho.h"

namespace acceso {

using cimientos::ancho;
using cimientos::utf8;

std::optional<std::string> rutaAjustes() {
    if (const wchar_t* ruta = _wgetenv(L"LOGIN_CONFIG"); ruta != nullptr && *ruta != L'\0') {
        return utf8(ruta);
    }
    const auto carpeta = cimientos::carpetaDelPrograma();
    return carpeta ? std::optional(*carpeta + "login.conf") : std::nullopt;
}

namespace {

// What the system said, in Spanish, for the failures a user can mend.
std::string motivo(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "la carpeta no existe";
        case ERROR_ACCESS_DENIED:
            return "no hay permiso para escribir en la carpeta";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "no queda espacio en el disco";
        case ERROR_WRITE_PROTECT:
            return "el disco está protegido contra escritura";
        case ERROR_INVALID_NAME:
            return "el nombre no es válido";
        case ERROR_FILENAME_EXCED_RANGE:
            return "el nombre es demasiado largo";
        default:
            return "el sistema ha dado el error " + std::to_string(error);
    }
}

// The file an existing name leads to, its links followed; nothing when the name does not
// open. A folder is told by `carpeta`.
std::optional<std::wstring> nombreFinal(const std::wstring& nombre, bool& carpeta) {
    const HANDLE archivo =
        CreateFileW(nombre.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (archivo == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION datos{};
    carpeta = GetFileInformationByHandle(archivo, &datos) != 0 &&
              (datos.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    wchar_t final[32768];
    const DWORD n = GetFinalPathNameByHandleW(archivo, final, static_cast<DWORD>(std::size(final)),
                                              FILE_NAME_NORMALIZED);
    CloseHandle(archivo);
    if (n == 0 || n >= std::size(final)) {
        return std::nullopt;
    }
    return std::wstring(final, n);
}

// "\\?\C:\x" as people write it.
std::string legible(std::wstring_view nombre) {
    if (nombre.starts_with(L"\\\\?\\UNC\\")) {
        return "\\\\" + utf8(nombre.substr(8));
    }
    if (nombre.starts_with(L"\\\\?\\")) {
        return utf8(nombre.substr(4));
    }
    return utf8(nombre);
}

}  // namespace

// No checks of who may write the file: on Windows that is its ACL, which the folder gives it.
Revision leerArchivoProtegido(const std::string& ruta, std::size_t limite, std::string& texto) {
    Revision r;
    r.lectura = cimientos::leerArchivo(ruta, limite, texto);
    return r;
}

namespace {

// Where a write of `ruta` lands: through a symbolic link or a junction, the file it leads to,
// said in `r`. Nothing, and `r.problema` said, when no file can be written there.
std::optional<std::wstring> destinoFinal(const std::string& ruta, std::string_view texto,
                                         Escritura& r) {
    r.destino = ruta;
    std::wstring destino = ancho(ruta);
    if (destino.empty()) {
        r.problema = "el nombre no es válido";
        return std::nullopt;
    }
    if (texto.size() > 0xFFFFFFFF) {
        r.problema = motivo(ERROR_DISK_FULL);
        return std::nullopt;
    }
    bool carpeta = false;
    if (const auto final = nombreFinal(destino, carpeta)) {
        if (carpeta) {
            r.problema = "es una carpeta";
            return std::nullopt;
        }
        const DWORD atributos = GetFileAttributesW(destino.c_str());
        if (atributos != INVALID_FILE_ATTRIBUTES &&
            (atributos & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            r.porEnlace = true;
            r.destino = legible(*final);
            destino = *final;
        }
    }
    return destino;
}

// Writes `texto` whole to the new file `archivo`, named `nombre`, and puts it in place of
// `destino`; the new file is removed if that fails. The system's error, or ERROR_SUCCESS.
DWORD reemplazar(HANDLE archivo, const std::wstring& nombre, const std::wstring& destino,
                 std::string_view texto) {
    DWORD escritos = 0;
    bool bien = WriteFile(archivo, texto.data(), static_cast<DWORD>(texto.size()), &escritos,
                          nullptr) != 0 &&
                escritos == texto.size() && FlushFileBuffers(archivo) != 0;
    DWORD error = bien ? ERROR_SUCCESS : GetLastError();
    bien = CloseHandle(archivo) != 0 && bien;
    if (bien && MoveFileExW(nombre.c_str(), destino.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        bien = false;
        error = GetLastError();
    }
    if (!bien) {
        DeleteFileW(nombre.c_str());
    }
    return bien ? ERROR_SUCCESS : error;
}

}  // namespace

Escritura escribirArchivoProtegido(const std::string& ruta, std::string_view texto) {
    Escritura r;
    const auto destino = destinoFinal(ruta, texto, r);
    if (!destino) {
        return r;
    }
    for (int intento = 0; intento < 16; ++intento) {
        const auto temporal = nombreTemporal(r.destino);
        if (!temporal) {
            r.problema = "el sistema no ha dado bytes al azar para el nombre del archivo nuevo";
            return r;
        }
        const std::wstring nombre = ancho(*temporal);
        const HANDLE archivo = CreateFileW(nombre.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (archivo == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            r.problema = motivo(GetLastError());
            return r;
        }
        if (const DWORD error = reemplazar(archivo, nombre, *destino, texto);
            error != ERROR_SUCCESS) {
            r.problema = motivo(error);
        }
        return r;
    }
    r.problema = "no se ha podido dar un nombre al archivo nuevo";
    return r;
}

}  // namespace acceso
