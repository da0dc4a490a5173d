#pragma once

#include <QString>

namespace jvane {

class frmJVaneLux;

// Shows each page of the main window in turn (Exit excluded), saves a picture of the window
// for each into `folder` (page_00_Main.png, ...), then closes the window as Esc does.
void savePageShots(frmJVaneLux &window, const QString &folder);

} // namespace jvane
