#pragma once

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace jvane::pagekit {

// Small builders for the pages: every control gets its name (with its index for arrays,
// "Frame_9") as object name, so handlers and tests find it by name.

QString indexed(const QString &array, int index);

QGroupBox *frame(QWidget *parent, int index, const QString &caption);
QGroupBox *namedFrame(QWidget *parent, const QString &name, const QString &caption);
QLabel *label(QWidget *parent, const QString &name, const QString &caption);
QLabel *title(QWidget *parent, const QString &name, const QString &caption);
QLineEdit *readout(QWidget *parent, const QString &name);
QPushButton *button(QWidget *parent, const QString &name, const QString &caption);

// A page: an empty picture box named pic_<index>.
QWidget *page(QWidget *parent, int index);

} // namespace jvane::pagekit
