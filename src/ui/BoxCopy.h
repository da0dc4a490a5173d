#pragma once

#include "ui/WrappedText.h"

#include <QClipboard>
#include <QObject>

class QLabel;
class QWidget;

namespace jvane {

// What the operator copies from a message box is its text as read, never as shown (see
// WrappedText). The copy key (Ctrl+C) puts on the clipboard the part of the text the operator has
// selected, or, with nothing selected, the whole box: its title, then its text. The title says
// which program and what kind of trouble; the buttons are the box's questions, not its news, and
// are left out. Text selected with the mouse reaches the clipboard through the label itself too
// (the X selection on release, the label's menu): what it puts there is mended to the text as
// read at once.
class BoxCopy : public QObject {
public:
    // Made a child of `box`; `label` is the box's label, showing `text.shown()`.
    static void attach(QWidget &box, QLabel &label, WrappedText text);

    // What the copy key puts on the clipboard now.
    QString copied() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BoxCopy(QWidget &box, QLabel &label, WrappedText text);
    // The selected text as the label itself puts it on the clipboard (lines ended with LF, a
    // no-break space as a space), or empty without a selection.
    QString selectedAsTheLabelCopies() const;
    void mend(QClipboard::Mode mode);

    QWidget &box_;
    QLabel &label_;
    WrappedText text_;
};

} // namespace jvane
