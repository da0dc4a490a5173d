/*
 * Writes an accepted configuration into the screen state's INITIAL recordset; nothing is saved to
 * the database here.
 */
#include "shell/ChangeVersionScreenHost.h"

#include "storage/ScreenState.h"

namespace jvane {

void ChangeVersionScreenHost::storeJvaneVersion(int value)
{
    screen_.InitialRecordset().setValue(QStringLiteral("Jvane_version"), value);
}

} // namespace jvane
