#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

class QTabWidget;
class QWidget;

namespace jvane {

struct ColorValues;

// Paints a page's controls by their names, looked up inside that page only (a control that is
// not on the page yet is skipped). For pages whose controls are not yet members of a page
// class; a page that holds its controls paints them directly (setBackColor, ButtonArray::paint).
class PagePainter {
public:
    explicit PagePainter(QWidget *page) : page_(page) {}

    void back(const QString &name, const QString &color) const;
    void fore(const QString &name, const QString &color) const;
    // <array>_<from> .. <array>_<to>
    void backRange(const char *array, int from, int to, const QString &color) const;
    void backEach(std::initializer_list<const char *> names, const QString &color) const;
    // A label or frame: scheme background, `foreColor` text.
    void surface(const QString &name, const ColorValues &colors, const QString &foreColor) const;
    void readouts(std::initializer_list<const char *> names, const ColorValues &colors) const;
    // <array>_<index> in `color` (nothing when there is no index or no such control).
    void highlight(const char *array, std::optional<int> index, const QString &color) const;

private:
    QWidget *find(const QString &name) const;
    QWidget *page_;
};

// What every page gets from the main window before its own paint(): its background, and the
// labels Label_N / Label1_N and frames Frame_N on it in the scheme's surface colours.
void paintSurfaces(QWidget *page, const ColorValues &colors);

// An index-tab control: the button colour for the tab strip, the tab colour for the chosen tab.
void paintTabs(QTabWidget *tabs, const ColorValues &colors);

} // namespace jvane
