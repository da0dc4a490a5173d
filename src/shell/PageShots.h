#pragma once

#include <QString>

namespace jvane {

class frmInitial;
class frmJVaneLux;

// Saves a picture of the splash (splash.png) into `folder`.
void saveSplashShot(frmInitial &splash, const QString &folder);

// Shows each page of the main window in turn (Exit excluded), saves a picture of the window
// for each into `folder` (page_00_Main.png, ...), and one of each panel, tab or selection that
// opens on a page (page_01_File-Save.png, page_03_Tools-AspectRatio.png, ...), writes the
// window's caption into window.txt, then closes the window as Esc does: nothing is stored.
// Returns the number of pictures saved.
int savePageShots(frmJVaneLux &window, const QString &folder);

} // namespace jvane
