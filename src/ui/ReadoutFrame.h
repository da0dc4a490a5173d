#pragma once

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace jvane {

struct ColorValues;

// A captioned frame of read-out boxes, each under its own caption, as the Main page shows them.
// The folder whose values they repeat builds it and keeps it up to date; the Main page lays it
// out and paints it with the page.
class ReadoutFrame {
public:
    // Caption and name of each box, left to right.
    using Boxes = std::initializer_list<std::pair<const char *, const char *>>;

    ReadoutFrame(QWidget *parent, const QString &name, const QString &caption, Boxes boxes);

    QGroupBox *frame() const { return frame_; }
    // The boxes' texts, in their order.
    void show(std::initializer_list<QString> texts) const;
    void paint(const ColorValues &colors) const;

private:
    QGroupBox *frame_;
    std::vector<QLineEdit *> boxes_;
};

} // namespace jvane
