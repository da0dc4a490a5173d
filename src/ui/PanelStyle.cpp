#include "ui/PanelStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace jvane {

PanelStyle::PanelStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void PanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    const bool down = option->state & (State_Sunken | State_On);
    if (element != PE_PanelButtonCommand || !button || ((button->features & QStyleOptionButton::Flat) && !down)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The colour group in use is the option's own (disabled for a disabled button).
    const QPalette &p = option->palette;
    const bool focus = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    const bool isDefault = button->features & QStyleOptionButton::DefaultButton;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF outer = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(focus || isDefault ? p.color(QPalette::Highlight) : p.color(QPalette::Window).darker(140));
    painter->setBrush(p.color(QPalette::Button));
    painter->drawRoundedRect(outer, 2.0, 2.0);
    // Pressed: a shadow along the top and left inside the edge; the ground itself keeps its colour,
    // so the caption reads while the button is held as well.
    if (down) {
        painter->setPen(QPen(p.color(QPalette::Shadow), 1.0));
        const QRectF inner = outer.adjusted(1.0, 1.0, -1.0, -1.0);
        painter->drawLine(inner.topLeft(), inner.topRight());
        painter->drawLine(inner.topLeft(), inner.bottomLeft());
    }
    painter->restore();
}

void applyPanelStyle()
{
    QApplication::setStyle(new PanelStyle);
}

} // namespace jvane
