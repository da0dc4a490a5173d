#include "link/LineStatus.h"

#include "common/PanelState.h"
#include "link/CommPort.h"
#include "link/LinkContext.h"
#include "link/LinkDisplay.h"
#include "link/StatusTimer.h"

namespace jvane {

bool lineDown(const LinkContext &context)
{
    return context.portFailed && !context.port.portOpen();
}

LineStatus::LineStatus(LinkContext &context, StatusTimer &statusTimer, QObject *parent)
    : QObject(parent), ctx_(context), statusTimer_(statusTimer)
{
    connect(&ctx_.port, &CommPort::lineFailed, this, [this](const QString &cause) {
        ctx_.portFailed = true;
        showDown(cause);
    });
    connect(&ctx_.display, &LinkDisplay::replyShown, this,
            [this](const QString &caption, const QString &toolTip, bool statusCheck) {
                // The status checks go on every few seconds: their replies would take the word
                // away before the operator has read it, let alone acted on it.
                if (statusCheck && !shown_.isNull())
                    return;
                Q_EMIT ctx_.display.statusText(caption);
                if (!toolTip.isNull())
                    Q_EMIT ctx_.display.statusToolTip(toolTip);
            });
    connect(&ctx_.display, &LinkDisplay::statusText, this, [this](const QString &text) {
        if (shown_.isNull() || text == shown_)
            return;
        shown_ = QString();
        Q_EMIT ctx_.display.statusToolTip(QString());
    });
    // A mode or status switch that got no reply (Remote Control sends nothing) leaves the hint
    // standing: it must not name a step the panel is no longer in a state to take.
    const auto followMode = [this] {
        if ((shown_ == BackText || shown_ == BackTextLocalFirst) && shown_ != backText())
            showBack();
    };
    connect(&ctx_.display, &LinkDisplay::controlLampChanged, this, followMode);
    connect(&ctx_.display, &LinkDisplay::statusCaptionChanged, this, followMode);
}

void LineStatus::portNotOpened(const QString &cause)
{
    if (lineDown(ctx_))
        showDown(cause);
}

void LineStatus::portOpened()
{
    if (!downShown_)
        return;
    downShown_ = false;
    // Nothing has been heard on the new line yet, and the converter behind it may have been
    // restarted or swapped while the line was down.
    showBack();
}

QString LineStatus::backText() const
{
    return ctx_.state.ControlMode == 0 && statusTimer_.statusOn() ? BackText : BackTextLocalFirst;
}

void LineStatus::showBack()
{
    const QString text = backText();
    show(text, text);
}

void LineStatus::showDown(const QString &cause)
{
    downShown_ = true;
    const QString text = DownPrefix + cause;
    show(text, text + QStringLiteral("\n") + ReconnectHint);
}

void LineStatus::show(const QString &text, const QString &toolTip)
{
    shown_ = text;
    Q_EMIT ctx_.display.statusText(text);
    Q_EMIT ctx_.display.statusToolTip(toolTip);
    Q_EMIT ctx_.display.statusLampChanged(statusTimer_.lampColor());
}

} // namespace jvane
