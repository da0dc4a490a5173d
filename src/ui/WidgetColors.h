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

// The captions of a button or a text box (or of the controls that inherit the widget's palette)
// readable on its back colour: the enabled one black or white where the colour it was given does
// not read; a disabled button drawn faded (its face washed out, its caption grey) so it looks
// unavailable and still reads; a disabled text box's text a grey that still reads. setBackColor
// and setForeColor do this for the controls they paint.
void keepCaptionsReadable(QWidget *widget);

// Labels, frames and pages keep the text colour they are given and fill their ground with the
// back colour they were given (or, for a widget given none, the nearest one above it), moved just
// far enough for their text to read. setBackColor and setForeColor do this for a surface they
// paint; this makes `widget` follow every later change of its colours too, inherited ones
// included (a status panel whose text colour marks a file).
void keepGroundReadable(QWidget *widget);

// The arrows of every scroll bar inside `root` in black or white, whichever stands out on the
// bar's own colour: they would otherwise take the scheme's label colour meant for the page.
void paintScrollBarArrows(QWidget *root);

// The colours the program gave a control (the palette's where it gave none): what is drawn may
// differ where they do not read together.
QColor backColor(const QWidget *widget);
QColor foreColor(const QWidget *widget);

} // namespace jvane
