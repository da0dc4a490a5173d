/*
 * Lays out a frame's read-out boxes in a two-row grid, with captions above their boxes. The boxes
 * are kept in column order, so show() and paint() reach them by position.
 */
#include "ui/ReadoutFrame.h"

#include "common/ColorValues.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace jvane {

ReadoutFrame::ReadoutFrame(QWidget *parent, const QString &name, const QString &caption, Boxes boxes)
    : frame_(pagekit::namedFrame(parent, name, caption))
{
    auto *grid = new QGridLayout(frame_);
    int column = 0;
    for (const auto &[text, box] : boxes) {
        // Each caption's name comes from its box's name: a box named "txtPan" gets a caption named
        // "lblCaption_txtPan" at row 0, and the box sits at row 1 of the same column.
        QLabel *l = pagekit::label(frame_, QStringLiteral("lblCaption_") + QLatin1String(box), QLatin1String(text));
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, 0, column);
        boxes_.push_back(pagekit::readout(frame_, QLatin1String(box)));
        grid->addWidget(boxes_.back(), 1, column);
        ++column;
    }
}

void ReadoutFrame::show(std::initializer_list<QString> texts) const
{
    auto box = boxes_.begin();
    for (const QString &text : texts) {
        // Extra texts beyond the last box are dropped, and a shorter list leaves the later boxes
        // as they were.
        if (box == boxes_.end())
            break;
        (*box++)->setText(text);
    }
}

void ReadoutFrame::paint(const ColorValues &colors) const
{
    for (QLineEdit *box : boxes_) {
        setBackColor(box, colors.ReadoutBackColor);
        setForeColor(box, colors.ReadoutForeColor);
    }
}

} // namespace jvane
