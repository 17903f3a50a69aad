/*
 * Tests the name itself with lstat, so a symbolic link fails S_ISREG, while stat follows one for
 * the folder.
 */
#include <sys/stat.h>

#include "clase/propio.h"

namespace comprobar {

bool esPropio(const std::filesystem::path& archivo, const std::filesystem::path& carpeta) {
    struct stat a {};
    struct stat c {};
    return ::lstat(archivo.c_str(), &a) == 0 && ::stat(carpeta.c_str(), &c) == 0 &&
           S_ISREG(a.st_mode) && a.st_nlink == 1 && a.st_uid == c.st_uid;
}

}  // namespace comprobar
