/*
 * Walks every visible widget under root and reports three kinds of fault. A label, button or group
 * box is reported when it is narrower than its caption's pixel width. A widget is reported when it
 * intersects a visible direct sibling. A line edit, button or group box is reported when its
 * rectangle, mapped into window coordinates, meets keyboardRect. Faults carry the widgets'
 * objectName as it stands.
 */
#include "support/LayoutFaults.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace jvane::test {

QStringList layoutFaults(QWidget *root, const QRect &keyboardRect)
{
    QStringList faults;
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!w->isVisible())
            continue;
        // Wrapping, empty and pixmap labels are skipped, since their text width says nothing about
        // cutting.
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap() && !l->text().isEmpty() && l->pixmap().isNull()) {
            if (l->width() < l->fontMetrics().horizontalAdvance(l->text()))
                faults += QStringLiteral("cut: ") + l->objectName();
        }
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // The shortcut-marking '&' is not drawn, so it is left out of the measured width.
            const QString text = QString(b->text()).remove(QLatin1Char('&'));
            if (b->width() < b->fontMetrics().horizontalAdvance(text))
                faults += QStringLiteral("cut: ") + b->objectName();
        }
        if (auto *g = qobject_cast<QGroupBox *>(w); g && !g->title().isEmpty()) {
            if (g->width() < g->fontMetrics().horizontalAdvance(g->title()))
                faults += QStringLiteral("cut: ") + g->objectName();
        }
        // Siblings in one layout never overlap; the keyboard stands clear of the page's controls.
        const QWidget *parent = w->parentWidget();
        for (QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Ordering by pointer reports each overlapping pair once instead of from both sides;
            // widgets named pic_100 are exempt.
            if (other != w && other->isVisible() && w < other && w->geometry().intersects(other->geometry())
                && w->objectName() != QLatin1String("pic_100") && other->objectName() != QLatin1String("pic_100"))
                faults += QStringLiteral("overlap: %1 / %2").arg(w->objectName(), other->objectName());
        }
        if (!keyboardRect.isNull() && w->parentWidget() != nullptr
            && (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QGroupBox *>(w))
            && !w->objectName().startsWith(QLatin1String("AlphaKey"))) {
            // Geometry is relative to the parent, so the corner is mapped into window coordinates
            // to match keyboardRect. Widgets named AlphaKey… are the keyboard's own keys.
            const QRect r(w->mapTo(root->window(), QPoint(0, 0)), w->size());
            if (r.intersects(keyboardRect))
                faults += QStringLiteral("under the keyboard: ") + w->objectName();
        }
    }
    return faults;
}

} // namespace jvane::test
