#include "ui/PanelStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace jvane {

PanelStyle::PanelStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

const QPalette &PanelStyle::sharedPalette(const QPalette &palette) const
{
    for (const QPalette &seen : palettes_)
        if (seen == palette)
            return seen;
    if (palettes_.size() >= MaxPalettes)
        palettes_.pop_front();
    palettes_.push_back(palette);
    return palettes_.back();
}

void PanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != PE_PanelButtonCommand || !button) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QStyleOptionButton shared(*button);
    // A copy shares the palette's identity; the colour group in use is the option's own.
    shared.palette = sharedPalette(button->palette);
    shared.palette.setCurrentColorGroup(button->palette.currentColorGroup());
    QProxyStyle::drawPrimitive(element, &shared, painter, widget);
}

void applyPanelStyle()
{
    QApplication::setStyle(new PanelStyle);
}

} // namespace jvane
