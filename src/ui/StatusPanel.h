#pragma once

#include <QLabel>

namespace jvane {

// A panel of the status bar. Its texts (a converter's message, the line's cause, a file name)
// are often wider than the panel: one that does not fit is shown up to the last whole word that
// does, followed by "…", so the operator sees that there is more, and the panel's tool tip holds
// the whole text. text() stays the whole text; the panel keeps its width whatever it shows, so a
// long text neither widens the window nor pushes its neighbours aside. Texts are plain: a
// converter's answer is never read as markup.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(const QString &text, QWidget *parent = nullptr);

    // The text as the panel draws it.
    QString shownText() const;
    // What the panel's tool tip shows: the one it was given where that holds the whole text,
    // else the whole text where it is cut; nothing where neither.
    QString shownToolTip() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Where the text goes: the frame's inside less the margin and the indent a framed label has.
    QRect textRect() const;
};

// `text` as it fits into `width` pixels of `metrics`: whole, or up to the last whole word that
// fits followed by "…" (cut inside the first word only when not even that fits).
QString elideAtWord(const QString &text, const QFontMetrics &metrics, int width);

} // namespace jvane
