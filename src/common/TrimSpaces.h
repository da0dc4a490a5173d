#pragma once

#include <QString>

namespace jvane {

// Removes the blanks (the space character only; tabs and other white space stay) at both ends
// of the text, in place; blanks inside stay. An empty or all-blank text becomes empty.
void TrimSpaces(QString &text);

} // namespace jvane
