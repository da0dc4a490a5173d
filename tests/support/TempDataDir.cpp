/*
 * Points JVANE_DATA_DIR at a fresh temporary folder while the object lives, then restores the
 * earlier value or removes the variable.
 */
#include "support/TempDataDir.h"

namespace jvane::test {

TempDataDir::TempDataDir()
    : previous_(qgetenv("JVANE_DATA_DIR")), hadPrevious_(qEnvironmentVariableIsSet("JVANE_DATA_DIR"))
{
    qputenv("JVANE_DATA_DIR", dir_.path().toLocal8Bit());
}

TempDataDir::~TempDataDir()
{
    if (hadPrevious_)
        qputenv("JVANE_DATA_DIR", previous_);
    else
        qunsetenv("JVANE_DATA_DIR");
}

} // namespace jvane::test
