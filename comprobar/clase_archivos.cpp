// The class's results as files: a grade book's CSV, JSON, JUnit XML and a page for a browser.
#include "clase.h"

namespace comprobar {}  // namespace comprobar
