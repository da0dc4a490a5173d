/*
 * Builds the pages' controls and sets each one's object name so handlers and tests can find it by
 * name. frame() also marks its box as a label surface, which paintSurfaces() colours later.
 */
#include "ui/PageKit.h"

#include "ui/PagePainter.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace jvane::pagekit {

// Joins an array name and an index with an underscore, so ("Frame", 9) gives "Frame_9" and ("pic",
// 3) gives "pic_3".
QString indexed(const QString &array, int index)
{
    return array + QLatin1Char('_') + QString::number(index);
}

QGroupBox *namedFrame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

QGroupBox *frame(QWidget *parent, int index, const QString &caption)
{
    QGroupBox *f = namedFrame(parent, indexed(QStringLiteral("Frame"), index), caption);
    // The mark makes paintSurfaces() give the frame the label fore colour on the background
    // colour.
    markSurface(f, Surface::Label);
    return f;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QLabel *title(QWidget *parent, const QString &name, const QString &caption)
{
    QLabel *l = label(parent, name, caption);
    QFont f = l->font();
    // The title is five points above the size the label inherits, and bold.
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLineEdit *readout(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // The box only shows values, so it never takes the keyboard focus or a place in the tab order.
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignCenter);
    e->setMinimumWidth(80);
    return e;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QWidget *page(QWidget *parent, int index)
{
    auto *w = new QWidget(parent);
    w->setObjectName(indexed(QStringLiteral("pic"), index));
    return w;
}

} // namespace jvane::pagekit
