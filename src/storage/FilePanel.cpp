/*
 * Moves a panel's focus only while its window takes input.
 */
#include "storage/FilePanel.h"

#include "common/WindowBusy.h"

namespace jvane {

void FilePanel::focusIfEnabled(PanelFocus target)
{
    if (window_.takesInput())
        requestFocus(target);
}

} // namespace jvane
