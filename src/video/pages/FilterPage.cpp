#include "video/pages/FilterPage.h"

#include "common/Guarded.h"
#include "common/WidgetColors.h"
#include "video/Filters.h"
#include "video/pages/ViewKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

using namespace videoview;

FilterPage::FilterPage(FilterAxis &axis, QWidget *parent) : QWidget(parent), axis_(axis)
{
    const bool vertical = axis.axis() == FilterAxis::Axis::Vertical;
    const QString strengthArray = vertical ? QStringLiteral("cmdVfilter") : QStringLiteral("cmdHfilter");
    const QString typeArray = vertical ? QStringLiteral("cmdVfilterType") : QStringLiteral("cmdHfilterType");
    const QString prefix = vertical ? QStringLiteral("lblV") : QStringLiteral("lblH");

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(40);
    static const char *const above[3] = {"Softer", "Medium Sharp", "Sharper"};
    static const char *const below[3] = {"Softest", "Medium Soft", "Sharpest"};
    // Top to bottom: -4 .. -10, 3 .. -3, 4 .. 10.
    static const int topIndex[3] = {7, 14, 15};
    static const int direction[3] = {-1, -1, 1};
    for (int column = 0; column < 3; ++column) {
        grid->addWidget(label(this, prefix + QStringLiteral("Above_") + QString::number(column),
                              QLatin1String(above[column])),
                        0, column);
        for (int row = 0; row < 7; ++row) {
            const int index = topIndex[column] + direction[column] * row;
            QPushButton *b = arrayButton(this, strengthArray, index, FilterAxis::strengthCaption(index));
            b->setMinimumWidth(90);
            connect(b, &QPushButton::clicked, this, [this, index] { axis_.cmdVfilter_Click(index); });
            strengths_[size_t(index)] = b;
            grid->addWidget(b, row + 1, column);
        }
        grid->addWidget(label(this, prefix + QStringLiteral("Below_") + QString::number(column),
                              QLatin1String(below[column])),
                        8, column);
    }
    layout->addLayout(grid);
    layout->addSpacing(16);

    auto *typeRow = new QHBoxLayout;
    for (int index = 0; index < FilterAxis::TypeCount; ++index) {
        QPushButton *b = arrayButton(this, typeArray, index, FilterAxis::typeCaption(index));
        b->setMinimumWidth(90);
        connect(b, &QPushButton::clicked, this, [this, index] { axis_.cmdVfilterType_Click(index); });
        types_[size_t(index)] = b;
        typeRow->addWidget(b);
    }
    layout->addLayout(typeRow);

    connect(&axis_, &FilterAxis::displayChanged, this, &FilterPage::refresh);
    refresh();
}

void FilterPage::refresh()
{
    guarded([this] { paint(); }, [this](const AppError &e) { axis_.onError(e); });
}

void FilterPage::paint()
{
    for (int i = FilterAxis::FirstStrengthIndex; i <= FilterAxis::LastStrengthIndex; ++i)
        setBackColor(strengths_[size_t(i)], axis_.strengthColor(i));
    for (int i = 0; i < FilterAxis::TypeCount; ++i)
        setBackColor(types_[size_t(i)], axis_.typeColor(i));
}

} // namespace jvane
