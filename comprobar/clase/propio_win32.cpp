// Windows tells a file's names by its handle. Its owner is not compared: a download unpacked by
// the teacher is owned by the teacher or by the Administrators group as the system decides,
// so a different owner there says nothing of where the file came from.
#include <windows.h>

#include "clase/propio.h"

namespace comprobar {

bool esPropio(const std::filesystem::path& archivo, const std::filesystem::path&) {
    const HANDLE h =
        CreateFileW(archivo.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION i{};
    const bool leido = GetFileInformationByHandle(h, &i) != 0;
    CloseHandle(h);
    return leido && i.nNumberOfLinks == 1 &&
           (i.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

}  // namespace comprobar
