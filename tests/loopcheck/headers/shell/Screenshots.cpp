#include "shell/Screenshots.h"

// The header is allowed only in the file the check's list names.
#include <QMessageBox> // caught

namespace jvane {
} // namespace jvane
