#pragma once

#include "common/ColorValues.h"
#include "common/Guarded.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPushButton;
class QWidget;

namespace jvane {

class ErrorReporter;

// A control array: buttons named `<name>_<index>` (cmdVidOut_10) with their captions from a
// table, one click entry carrying the index, and the select-and-highlight of the colour
// schemes (the chosen button in the selected colour, every other in the normal one).
// The array creates the buttons; the page lays them out. The array is a child of the page widget
// it is given, so create it with new (the widget deletes it).
//
//     auto *vidOut = new ButtonArray(QStringLiteral("cmdVidOut"), {{10, "1080i 60"}, {11, "1080i 50"}}, page, errors);
//     vidOut->setScheme(&ColorValues::FormatColor, &ColorValues::FormatSelectedColor);
//     vidOut->onClick([this](int index) { cmdVidOut_Click(index); });  // errors: the error box
class ButtonArray : public QObject {
    Q_OBJECT
public:
    struct Entry {
        int index;
        QString caption;
    };
    using ColorMember = QString ColorValues::*;

    ButtonArray(const QString &name, const std::vector<Entry> &entries, QWidget *parent, ErrorReporter &errors);
    // Indices from..to, captions from `captions` in order (a missing caption is empty).
    static std::vector<Entry> range(int from, int to, const QStringList &captions = {});

    const QString &name() const { return name_; }
    QPushButton *button(int index) const; // nullptr when the array has no such index
    QPushButton *operator[](int index) const { return button(index); }
    std::vector<int> indices() const;
    std::vector<QPushButton *> buttons() const; // in index order
    bool contains(int index) const { return buttons_.count(index) != 0; }

    // The click entry, run through guarded(): an error goes to `onError`, by default the common
    // error box. A click on a disabled button never arrives.
    void onClick(std::function<void(int index)> handler, ErrorPath onError = {});
    // Runs the click entry as a click on button `index` would (the keyboard's Enter, tests).
    void click(int index);

    // The two colours of the array in the scheme's table, for paint() and select().
    void setScheme(ColorMember normal, ColorMember selected);
    // Paints every button: the selected one (if any) in the selected colour.
    void paint(const ColorValues &colors);
    // Moves the highlight to `index` (nothing selected when the array has no such index).
    void select(std::optional<int> index, const ColorValues &colors);
    std::optional<int> selected() const { return selected_; }

Q_SIGNALS:
    // After the click entry has run without an error (for watchers; the entry is onClick).
    void clicked(int index);

private:
    QString name_;
    std::map<int, QPushButton *> buttons_;
    std::function<void(int)> handler_;
    ErrorPath onError_;
    ErrorReporter &errors_;
    ColorMember normal_ = &ColorValues::ControlColor;
    ColorMember selectedColor_ = &ColorValues::ControlSelectedColor;
    std::optional<int> selected_;
};

} // namespace jvane
