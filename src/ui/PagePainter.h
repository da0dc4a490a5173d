#pragma once

class QTabWidget;
class QWidget;

namespace jvane {

struct ColorValues;

// The numbered labels and frames (Label_N, Label1_N, Frame_N) that take the scheme's surface
// colours: the page that makes one marks it, and the painter finds it by that mark.
enum class Surface {
    Label, // the label fore colour (Label_N, Frame_N)
    Title, // the alternative fore colour (Label1_N)
};
void markSurface(QWidget *widget, Surface kind);

// What every page gets from the main window before its own paint(): its background, and the
// surfaces marked on it in the scheme's surface colours.
void paintSurfaces(QWidget *page, const ColorValues &colors);

// An index-tab control: the button colour for the tab strip, the tab colour for the chosen tab.
void paintTabs(QTabWidget *tabs, const ColorValues &colors);

} // namespace jvane
