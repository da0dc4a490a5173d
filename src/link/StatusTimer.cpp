/*
 * Wraps Timer7 with a fixed four-second interval and keeps the On/Off caption of its button. The
 * Click handler flips the caption and the timer together. It then announces the new caption and
 * lamp colour through the display's signals.
 */
#include "link/StatusTimer.h"

#include "common/Clock.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "link/LineStatus.h"
#include "link/LinkContext.h"

namespace jvane {

StatusTimer::StatusTimer(LinkContext &context, QObject *parent)
    : QObject(parent), ctx_(context), timer_(context.clock.createTimer(this))
{
    timer_->setInterval(4000);
}

void StatusTimer::start()
{
    timer_->start();
}

void StatusTimer::stop()
{
    timer_->stop();
}

bool StatusTimer::isActive() const
{
    return timer_->isActive();
}

void StatusTimer::setButtonEnabled(bool enabled)
{
    buttonEnabled_ = enabled;
    Q_EMIT ctx_.display.statusButtonEnabledChanged(enabled);
}

const QString &StatusTimer::lampColor() const
{
    // A line that is down forces the red lamp even while the caption reads Status On.
    return statusOn() && !lineDown(ctx_) ? LampOn : LampOff;
}

void StatusTimer::cmdTimer7OnOff_Click()
{
    guarded(
        [&] {
            // A caption equal to neither text leaves the timer, caption and lamp unchanged.
            if (caption_ == StatusOnCaption) {
                caption_ = StatusOffCaption;
                timer_->stop();
                Q_EMIT ctx_.display.statusCaptionChanged(caption_);
                // lampColor reads caption_, so it has to be asked after the caption has changed.
                Q_EMIT ctx_.display.statusLampChanged(lampColor());
            } else if (caption_ == StatusOffCaption) {
                caption_ = StatusOnCaption;
                timer_->start();
                Q_EMIT ctx_.display.statusCaptionChanged(caption_);
                Q_EMIT ctx_.display.statusLampChanged(lampColor());
            }
        },
        errorBox(ctx_.errors));
}

} // namespace jvane
