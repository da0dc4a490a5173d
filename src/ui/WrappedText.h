#pragma once

#include <QList>
#include <QString>

namespace jvane {

// A box's text twice: as the box shows it, with line breaks allowed inside long paths and names,
// and as the operator reads it, without them. Qt breaks a box's lines only where a word ends, so
// a path or a name longer than a line would run past the box's right edge, cut off; the shown
// text lets it break after a path separator and, where none comes for a while, between any two
// characters. The breaks are zero-width spaces the operator never sees, so whatever is copied
// from the box is taken from the text as read: a pasted path must name the file it names on
// screen.
class WrappedText {
public:
    explicit WrappedText(const QString &text);

    // What the box's label holds.
    const QString &shown() const { return shown_; }
    // The program's text with its lines ended by LF alone, as the box lays them out.
    const QString &read() const { return read_; }
    // The text as read of the stretch [from, from + length) of the shown text (a selection in the
    // label): the breaks added for showing left out, every character of the program's own kept,
    // a zero-width space of its own too.
    QString readBetween(qsizetype from, qsizetype length) const;

private:
    void appendBreakable(QStringView word);

    QString read_;
    QString shown_;
    // Where in the shown text the added breaks stand, in ascending order.
    QList<qsizetype> breaks_;
};

} // namespace jvane
