#pragma once

class QTabWidget;
class QWidget;

namespace jvane {

struct ColorValues;

// What every page gets from the main window before its own paint(): its background, and the
// labels Label_N / Label1_N and frames Frame_N on it in the scheme's surface colours.
void paintSurfaces(QWidget *page, const ColorValues &colors);

// An index-tab control: the button colour for the tab strip, the tab colour for the chosen tab.
void paintTabs(QTabWidget *tabs, const ColorValues &colors);

} // namespace jvane
