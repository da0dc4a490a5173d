#pragma once

#include <QWidget>

#include <array>

class QPushButton;

namespace jvane {

class FilterAxis;

// The buttons of one filter page (V Filter or H Filter): three columns of seven strengths under
// "Softer", "Medium Sharp", "Sharper" and over "Softest", "Medium Soft", "Sharpest", and the four
// filter types. The page title is the page's own.
class FilterPage : public QWidget {
    Q_OBJECT
public:
    FilterPage(FilterAxis &axis, QWidget *parent = nullptr);

    QPushButton *strengthButton(int index) const { return strengths_.at(size_t(index)); }
    QPushButton *typeButton(int index) const { return types_.at(size_t(index)); }

private:
    void refresh();
    void paint();

    FilterAxis &axis_;
    std::array<QPushButton *, 22> strengths_{};
    std::array<QPushButton *, 4> types_{};
};

} // namespace jvane
