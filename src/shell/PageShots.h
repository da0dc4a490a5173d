#pragma once

#include <QString>

namespace jvane {

class frmInitial;
class frmJVaneLux;

// Saves a picture of the splash (splash.png) into `folder`.
void saveSplashShot(frmInitial &splash, const QString &folder);

// Shows each page of the main window in turn (Exit excluded), saves a picture of the window
// for each into `folder` (page_00_Main.png, ...) and the window's caption into window.txt,
// then closes the window as Esc does. Returns the number of pictures saved.
int savePageShots(frmJVaneLux &window, const QString &folder);

} // namespace jvane
