#include "ui/PagePainter.h"

#include "common/ColorValues.h"
#include "ui/Contrast.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace jvane {

namespace {

// The numbered surfaces are found by their names inside the page, the first of each name only.
void paintSurface(QWidget *page, const QString &name, const ColorValues &c, const QString &foreColor)
{
    if (QWidget *w = page->findChild<QWidget *>(name)) {
        setForeColor(w, foreColor);
        setBackColor(w, c.BackgroundColor);
    }
}

} // namespace

void paintSurfaces(QWidget *page, const ColorValues &c)
{
    setBackColor(page, c.BackgroundColor);
    for (int i = 0; i <= 54; ++i)
        paintSurface(page, pagekit::indexed(QStringLiteral("Label"), i), c, c.LabelForeColor);
    for (int i = 0; i <= 1; ++i)
        paintSurface(page, pagekit::indexed(QStringLiteral("Label1"), i), c, c.AltForeColor);
    for (int i = 0; i <= 35; ++i)
        paintSurface(page, pagekit::indexed(QStringLiteral("Frame"), i), c, c.LabelForeColor);
}

void paintTabs(QTabWidget *tabs, const ColorValues &c)
{
    if (!tabs)
        return;
    setBackColor(tabs->tabBar(), c.ButtonColor);
    // Each tab's caption in black or white, whichever reads on its colour.
    const QColor tab = colorFromText(c.ButtonColor);
    const QColor chosen = colorFromText(c.TabColor);
    tabs->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: %1; color: %2; padding: 4px 12px; }"
                       "QTabBar::tab:selected { background: %3; color: %4; }")
            .arg(tab.name(), strongestOn(tab).name(), chosen.name(), strongestOn(chosen).name()));
}

} // namespace jvane
