#include "ui/PagePainter.h"

#include "common/ColorValues.h"
#include "ui/Contrast.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace jvane {

QWidget *PagePainter::find(const QString &name) const
{
    return page_->findChild<QWidget *>(name);
}

void PagePainter::back(const QString &name, const QString &color) const
{
    if (QWidget *w = find(name))
        setBackColor(w, color);
}

void PagePainter::fore(const QString &name, const QString &color) const
{
    if (QWidget *w = find(name))
        setForeColor(w, color);
}

void PagePainter::backRange(const char *array, int from, int to, const QString &color) const
{
    for (int i = from; i <= to; ++i)
        back(pagekit::indexed(QLatin1String(array), i), color);
}

void PagePainter::backEach(std::initializer_list<const char *> names, const QString &color) const
{
    for (const char *n : names)
        back(QLatin1String(n), color);
}

void PagePainter::surface(const QString &name, const ColorValues &colors, const QString &foreColor) const
{
    fore(name, foreColor);
    back(name, colors.BackgroundColor);
}

void PagePainter::readouts(std::initializer_list<const char *> names, const ColorValues &colors) const
{
    for (const char *n : names) {
        back(QLatin1String(n), colors.ReadoutBackColor);
        fore(QLatin1String(n), colors.ReadoutForeColor);
    }
}

void PagePainter::highlight(const char *array, std::optional<int> index, const QString &color) const
{
    if (index)
        back(pagekit::indexed(QLatin1String(array), *index), color);
}

void paintSurfaces(QWidget *page, const ColorValues &c)
{
    setBackColor(page, c.BackgroundColor);
    const PagePainter p(page);
    for (int i = 0; i <= 54; ++i)
        p.surface(pagekit::indexed(QStringLiteral("Label"), i), c, c.LabelForeColor);
    for (int i = 0; i <= 1; ++i)
        p.surface(pagekit::indexed(QStringLiteral("Label1"), i), c, c.AltForeColor);
    for (int i = 0; i <= 35; ++i)
        p.surface(pagekit::indexed(QStringLiteral("Frame"), i), c, c.LabelForeColor);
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
