#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace jvane {

// A colour text of the schemes ("&H080FF", 0xBBGGRR) as a colour; a bad text raises error 13.
QColor colorFromText(const QString &text);

// Back and text colours of a control, as the colour schemes and the highlights paint them.
// Buttons take the button roles, text boxes the text-entry roles, everything else (labels,
// frames, pages) fills its background with the window role.
void setBackColor(QWidget *widget, const QColor &color);
void setForeColor(QWidget *widget, const QColor &color);
// The same with a colour text of the schemes ("&H080FF"); a bad text raises error 13.
void setBackColor(QWidget *widget, const QString &colorText);
void setForeColor(QWidget *widget, const QString &colorText);

// The captions of a button (or of the buttons that inherit the widget's palette) readable on its
// back colour: the enabled one black or white where the one it has does not read, the disabled
// one a grey that still reads, so a control the operator cannot use can still be read. The same
// for the text of a disabled text box.
void keepCaptionsReadable(QWidget *widget);

// The arrows of every scroll bar inside `root` in black or white, whichever stands out on the
// bar's own colour: they would otherwise take the scheme's label colour meant for the page.
void paintScrollBarArrows(QWidget *root);

QColor backColor(const QWidget *widget);
QColor foreColor(const QWidget *widget);

} // namespace jvane
