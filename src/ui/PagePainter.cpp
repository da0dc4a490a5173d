#include "ui/PagePainter.h"

#include "common/ColorValues.h"
#include "ui/Contrast.h"
#include "ui/WidgetTree.h"
#include "ui/WidgetColors.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

namespace jvane {

namespace {

constexpr const char *SurfaceMark = "jvaneSurface";

} // namespace

void markSurface(QWidget *widget, Surface kind)
{
    widget->setProperty(SurfaceMark, int(kind));
}

void paintSurfaces(QWidget *page, const ColorValues &c)
{
    setBackColor(page, c.BackgroundColor);
    forEachWidget<QWidget>(page, [&c](QWidget *w) {
        const QVariant mark = w->property(SurfaceMark);
        if (!mark.isValid())
            return;
        setForeColor(w, Surface(mark.toInt()) == Surface::Title ? c.AltForeColor : c.LabelForeColor);
        setBackColor(w, c.BackgroundColor);
    });
}

void paintTabs(QTabWidget *tabs, const ColorValues &c)
{
    if (!tabs)
        return;
    // Each tab's caption in black or white, whichever reads on its colour; the strip's own ground
    // (beside the tabs) is the button colour, as the tabs' caption colour reads on it.
    const QColor tab = colorFromText(c.ButtonColor);
    const QColor chosen = colorFromText(c.TabColor);
    setForeColor(tabs->tabBar(), strongestOn(tab));
    setBackColor(tabs->tabBar(), tab);
    tabs->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: %1; color: %2; padding: 4px 12px; }"
                       "QTabBar::tab:selected { background: %3; color: %4; }")
            .arg(tab.name(), strongestOn(tab).name(), chosen.name(), strongestOn(chosen).name()));
}

} // namespace jvane
