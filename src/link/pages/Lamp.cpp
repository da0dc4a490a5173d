/*
 * A fixed 18 by 18 sunken panel whose background is filled with its palette's Window colour, set
 * from a scheme colour text.
 */
#include "link/pages/Lamp.h"

#include "ui/WidgetColors.h"

namespace jvane {

Lamp::Lamp(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setFixedSize(18, 18);
    setAutoFillBackground(true);
}

void Lamp::setColorText(const QString &colorText)
{
    const QColor color = colorFromText(colorText);
    colorText_ = colorText;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

} // namespace jvane
