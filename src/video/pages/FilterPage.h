#pragma once

#include "ui/Page.h"

#include <QWidget>

class QPushButton;

namespace jvane {

class ButtonArray;
class ErrorReporter;
class FilterAxis;

// The V Filter page (10) or H Filter page (11): the title, three columns of seven strengths
// under "Softer", "Medium Sharp", "Sharper" and over "Softest", "Medium Soft", "Sharpest", and
// the four filter types; every button in the colour its axis gives it.
class FilterPage : public QWidget, public Page {
    Q_OBJECT
public:
    FilterPage(FilterAxis &axis, ErrorReporter &errors, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void paint(const ColorValues &colors) override;
    // After a scheme change the strength in force shows in the new selected colour.
    void rehighlight(const SettingsMirror &mirror, const ColorValues &colors) override;

    QPushButton *strengthButton(int index) const;
    QPushButton *typeButton(int index) const;

private:
    void refresh();

    FilterAxis &axis_;
    ButtonArray *strengths_ = nullptr;
    ButtonArray *types_ = nullptr;
};

} // namespace jvane
