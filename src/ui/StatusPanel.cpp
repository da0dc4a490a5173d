#include "ui/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace jvane {

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

} // namespace

QString elideAtWord(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The longest run of whole words that fits with the ellipsis after it: words end before a space.
    QString best;
    for (qsizetype end = text.indexOf(QLatin1Char(' ')); end > 0; end = text.indexOf(QLatin1Char(' '), end + 1)) {
        const QString candidate = text.left(end).trimmed() + Ellipsis;
        if (metrics.horizontalAdvance(candidate) > width)
            break;
        best = candidate;
    }
    if (!best.isEmpty())
        return best;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

StatusPanel::StatusPanel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QRect StatusPanel::textRect() const
{
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // As QLabel places the text of a framed panel: half an "x" in from the edge it is aligned to.
    const int in =
        indent() < 0 && frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin() : indent();
    if (in > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        // Kept on both sides: a cut text's ellipsis does not touch the frame either.
        r.adjust(align & Qt::AlignRight ? 0 : in, 0, align & Qt::AlignLeft ? -in : 0, 0);
    }
    return r;
}

QString StatusPanel::shownText() const
{
    return elideAtWord(text(), fontMetrics(), textRect().width());
}

QString StatusPanel::shownToolTip() const
{
    const QString given = toolTip();
    if (shownText() == text() || given.contains(text()))
        return given;
    return text();
}

QSize StatusPanel::sizeHint() const
{
    return QSize(minimumWidth(), QLabel::sizeHint().height());
}

QSize StatusPanel::minimumSizeHint() const
{
    return QSize(minimumWidth(), QLabel::minimumSizeHint().height());
}

void StatusPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

bool StatusPanel::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    const QString tip = shownToolTip();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, this, QRect(), toolTipDuration());
    }
    return true;
}

} // namespace jvane
