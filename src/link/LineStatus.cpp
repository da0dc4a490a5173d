#include "link/LineStatus.h"

#include "link/CommPort.h"
#include "link/LinkContext.h"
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
    // Nothing has been heard on the new line yet: the panel starts as it does at load.
    Q_EMIT ctx_.display.statusText(QStringLiteral("Message: "));
    Q_EMIT ctx_.display.statusToolTip(QString());
    Q_EMIT ctx_.display.statusLampChanged(statusTimer_.lampColor());
}

void LineStatus::showDown(const QString &cause)
{
    downShown_ = true;
    const QString text = DownPrefix + cause;
    Q_EMIT ctx_.display.statusText(text);
    Q_EMIT ctx_.display.statusToolTip(text + QStringLiteral("\n") + ReconnectHint);
    Q_EMIT ctx_.display.statusLampChanged(statusTimer_.lampColor());
}

} // namespace jvane
