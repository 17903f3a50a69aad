// comprobar's own helper processes on Windows; a class's runs are held by job objects only.
#include "proceso.h"

namespace comprobar {}  // namespace comprobar
