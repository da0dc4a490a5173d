#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace jvane::videoview {

// Controls named as the program names them ("cmdVfilter_3" for index 3 of an array), so tests and
// the colour schemes find them.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption);
QPushButton *arrayButton(QWidget *parent, const QString &array, int index, const QString &caption);
QLabel *label(QWidget *parent, const QString &name, const QString &caption);
QLineEdit *readout(QWidget *parent, const QString &name, int width);

} // namespace jvane::videoview
