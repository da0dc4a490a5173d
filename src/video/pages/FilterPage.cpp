/*
 * Lays out one filter axis's strength and type buttons and keeps their colours in step with that
 * axis. The constructor builds two ButtonArrays and routes their clicks to the axis. It places the
 * strengths in three columns and the types in one row, then recolours every button on each
 * displayChanged from the axis. rehighlight marks the mirrored strength in the selected colour
 * after a scheme change.
 */
#include "video/pages/FilterPage.h"

#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/SettingsMirror.h"
#include "ui/ButtonArray.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"
#include "video/Filters.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

using namespace pagekit;

namespace {

// Captions for indices FirstStrengthIndex through LastStrengthIndex inclusive, in the order
// ButtonArray::range receives them.
QStringList strengthCaptions()
{
    QStringList c;
    for (int i = FilterAxis::FirstStrengthIndex; i <= FilterAxis::LastStrengthIndex; ++i)
        c += FilterAxis::strengthCaption(i);
    return c;
}

QStringList typeCaptions()
{
    QStringList c;
    for (int i = 0; i < FilterAxis::TypeCount; ++i)
        c += FilterAxis::typeCaption(i);
    return c;
}

} // namespace

FilterPage::FilterPage(FilterAxis &axis, ErrorReporter &errors, QWidget *parent) : QWidget(parent), axis_(axis)
{
    const bool vertical = axis.axis() == FilterAxis::Axis::Vertical;
    const QString prefix = vertical ? QStringLiteral("lblV") : QStringLiteral("lblH");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title(this, prefix + QStringLiteral("FilterTitle"),
                            vertical ? QStringLiteral("Vertical  Filters") : QStringLiteral("Horizontal Filters")),
                      0, Qt::AlignHCenter);

    strengths_ = new ButtonArray(vertical ? QStringLiteral("cmdVfilter") : QStringLiteral("cmdHfilter"),
                                 ButtonArray::range(FilterAxis::FirstStrengthIndex, FilterAxis::LastStrengthIndex,
                                                    strengthCaptions()),
                                 this, errors);
    // The handler is the same for either axis; only the object names above differ with it.
    strengths_->onClick([this](int index) { axis_.cmdVfilter_Click(index); });
    types_ = new ButtonArray(vertical ? QStringLiteral("cmdVfilterType") : QStringLiteral("cmdHfilterType"),
                             ButtonArray::range(0, FilterAxis::TypeCount - 1, typeCaptions()), this, errors);
    types_->onClick([this](int index) { axis_.cmdVfilterType_Click(index); });

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(40);
    static const char *const above[3] = {"Softer", "Medium Sharp", "Sharper"};
    static const char *const below[3] = {"Softest", "Medium Soft", "Sharpest"};
    // Top to bottom: -4 .. -10, 3 .. -3, 4 .. 10.
    static const int topIndex[3] = {7, 14, 15};
    // Each column walks seven buttons from its top index in its direction. Column 0 takes buttons
    // 7 down to 1, column 1 takes 14 down to 8, and column 2 takes 15 up to 21, so each of the 21
    // strength buttons is placed once.
    static const int direction[3] = {-1, -1, 1};
    for (int column = 0; column < 3; ++column) {
        QLabel *top = label(this, prefix + QStringLiteral("Above_") + QString::number(column), QLatin1String(above[column]));
        top->setAlignment(Qt::AlignCenter);
        grid->addWidget(top, 0, column);
        for (int row = 0; row < 7; ++row) {
            QPushButton *b = strengths_->button(topIndex[column] + direction[column] * row);
            b->setMinimumWidth(90);
            grid->addWidget(b, row + 1, column);
        }
        QLabel *bottom = label(this, prefix + QStringLiteral("Below_") + QString::number(column), QLatin1String(below[column]));
        bottom->setAlignment(Qt::AlignCenter);
        grid->addWidget(bottom, 8, column);
    }
    layout->addLayout(grid);
    layout->addSpacing(16);

    auto *typeRow = new QHBoxLayout;
    for (QPushButton *b : types_->buttons()) {
        b->setMinimumWidth(90);
        typeRow->addWidget(b);
    }
    layout->addLayout(typeRow);
    layout->addStretch();

    // refresh runs once now so the buttons start coloured, and again whenever the axis reports a
    // display change.
    connect(&axis_, &FilterAxis::displayChanged, this, &FilterPage::refresh);
    refresh();
}

QPushButton *FilterPage::strengthButton(int index) const
{
    return strengths_->button(index);
}

QPushButton *FilterPage::typeButton(int index) const
{
    return types_->button(index);
}

void FilterPage::paint(const ColorValues &colors)
{
    Q_UNUSED(colors); // the axis paints with the scheme in force, which these are
    axis_.paint();
}

void FilterPage::refresh()
{
    // Each strength and type button takes the back colour the axis gives for its index; an
    // AppError raised while colouring goes to the axis's onError handler.
    guarded(
        [this] {
            for (const int i : strengths_->indices())
                setBackColor(strengths_->button(i), axis_.strengthColor(i));
            for (const int i : types_->indices())
                setBackColor(types_->button(i), axis_.typeColor(i));
        },
        [this](const AppError &e) { axis_.onError(e); });
}

void FilterPage::rehighlight(const SettingsMirror &mirror, const ColorValues &colors)
{
    const bool vertical = axis_.axis() == FilterAxis::Axis::Vertical;
    // Strengths -10..10 sit on the buttons 1..21.
    if (const std::optional<int> value = mirrorWholeNumber(vertical ? mirror.VFilterValue : mirror.HFilterValue))
        setBackColor(strengths_->button(*value + 11), colors.ControlSelectedColor);
}

} // namespace jvane
