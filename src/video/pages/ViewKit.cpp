/*
 * Creates widgets that carry the object names the rest of the program looks them up by, each kind
 * with fixed behaviour: buttons that do not auto-default, centred labels, and read-only,
 * unfocusable, centred line edits of a fixed width.
 */
#include "video/pages/ViewKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jvane::videoview {

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QPushButton *arrayButton(QWidget *parent, const QString &array, int index, const QString &caption)
{
    // The array "cmdVfilter" with index 3 gives the name "cmdVfilter_3".
    return button(parent, array + QLatin1Char('_') + QString::number(index), caption);
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLineEdit *readout(QWidget *parent, const QString &name, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignCenter);
    e->setFixedWidth(width);
    return e;
}

} // namespace jvane::videoview
