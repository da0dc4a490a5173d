#include "storage/FilePanel.h"

#include "storage/StorageWindow.h"

namespace jvane {

void FilePanel::focusIfEnabled(PanelFocus target)
{
    if (window_.isWindowEnabled())
        requestFocus(target);
}

} // namespace jvane
