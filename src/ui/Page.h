#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace jvane {

class ReadoutFrame;
struct ColorValues;
struct SettingsMirror;

// One page of the main window (a page behind a page button, or a tab of the Tools or Options
// page) as the subsystem that owns its widgets builds it. The main window only iterates its
// pages: showing one runs its shown(), a colour scheme change runs every page's paint() and
// then rehighlight(). Widgets are found through the page's own members, never by name from
// outside its folder.
//
//     class ZoomPage : public QWidget, public Page {   // src/geometry/pages/GeometryPages.h
//         QWidget *widget() override { return this; }
//         void shown() override { geometry_.showZoomLock(); }
//     };
class Page {
public:
    // What the main window's page switch does around shown(); the switch itself keeps the busy
    // pointer, the hidden wizard frame and the keyboard.
    struct Rules {
        bool keyboardPage = false;  // the on-screen keyboard types into this page's boxes
        bool showsKeyboard = false; // the keyboard comes up with the page
        bool endsRepeat = true;     // showing the page ends a press-and-hold repeat (RepeatCode 99)
    };

    virtual ~Page() = default;

    // The page's top widget; the main window parents it into its page area or a tab.
    virtual QWidget *widget() = 0;
    virtual Rules rules() const { return {}; }
    // The page has just been shown by its page button (or its tab chosen): refresh what depends
    // on the settings mirror. Errors go to the page switch's error path.
    virtual void shown() {}
    // A colour scheme is in force: paint the page's own controls. The main window has already
    // painted the page's background and its Label_N / Label1_N / Frame_N (paintSurfaces).
    virtual void paint(const ColorValues &colors) { (void)colors; }
    // After a scheme change: highlight again the choices in force in the new colours.
    virtual void rehighlight(const SettingsMirror &mirror, const ColorValues &colors)
    {
        (void)mirror;
        (void)colors;
    }
};

// Where a subsystem's page goes in the main window.
struct PagePlace {
    enum class Host {
        Main,    // behind page button `index` (0..15)
        Tools,   // a tab of the Tools page (vsTabTools), at tab position `index`
        Options, // a tab of the Options page (tabOptions), at tab position `index`
    };
    Host host = Host::Main;
    int index = 0;
    QString caption; // the tab's caption (tabs only)
};

// A page widget with an objectName of its own ("PanPage") is placed inside the main window's
// pic_<index>; one without a name becomes pic_<index> itself. A tab entry goes into the tab at
// `index` when its caption is empty or that tab's, else it is a new tab.
struct PageEntry {
    PagePlace place;
    Page *page = nullptr; // owned by the source; its widget by the Qt parent it is given
};

// A read-out frame of the Main page and its cell: row, column and their spans.
struct MainReadout {
    ReadoutFrame *readouts = nullptr; // owned by the source
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// A subsystem facade's pages: the main window asks each source once, while it builds its
// page area, and wires nothing by name.
//
//     std::vector<PageEntry> GeometryPages::pages(QWidget *area) {
//         return {{{PagePlace::Host::Main, 15, {}}, new ZoomPage(geometry_, area)}};
//     }
class PageSource {
public:
    virtual ~PageSource() = default;
    // Builds the pages with `area` as their parent.
    virtual std::vector<PageEntry> pages(QWidget *area) = 0;
    // The read-out frames this source keeps up to date on the Main page (`mainPage` their
    // parent), each with its cell in the page's grid. The Main page lays them out and paints them.
    virtual std::vector<MainReadout> mainReadouts(QWidget *mainPage)
    {
        (void)mainPage;
        return {};
    }
};

} // namespace jvane
