#include "clase.h"

namespace comprobar {}  // namespace comprobar
