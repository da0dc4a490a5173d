#include "link/StatusPoll.h"

#include "common/WindowBusy.h"

#include "common/Clock.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "link/CommPort.h"
#include "link/ConverterLine.h"
#include "link/LinkContext.h"
#include "link/ReplyActions.h"
#include "link/StatusTimer.h"

namespace jvane {

namespace {
// Checks in a row after the operator's Yes whose status asked nothing (neither normal nor lost).
constexpr int MaxUnaskedRechecks = 3;
} // namespace

StatusPoll::StatusPoll(LinkContext &context, ConverterLine &line, StatusTimer &timer, ReplyActions &actions,
                       QObject *parent)
    : QObject(parent), ctx_(context), line_(line), timer_(timer), actions_(actions),
      door_(WorkGate::Rank::StatusCheck,
            [this] {
                // Polling switched off meanwhile (Status Off, Network Control, the line down)
                // drops the check that fell due.
                due_ = due_ && timer_.isActive();
                return due_;
            },
            [this] {
                due_ = false;
                Timer7_Timer();
            })
{
    connect(&timer_.Timer7(), &ClockTimer::timeout, this, &StatusPoll::fellDue);
}

void StatusPoll::fellDue()
{
    if (WorkGate::isSettled() && !due_) {
        Timer7_Timer();
        return;
    }
    due_ = true;
    door_.knock();
}

void StatusPoll::Timer7_Timer()
{
    bool checked = false;
    const bool ok = guarded([&] { checked = check(); },
                            [&](const AppError &e) {
                                reportOnce(e);
                                timer_.start();
                                ctx_.state.StatusCheckBusy = false;
                                ctx_.window.holdInput(false);
                            });
    if (ok && checked)
        reportedError_.clear();
}

void StatusPoll::reportOnce(const AppError &error)
{
    const QString key = QString::number(error.number()) + QLatin1Char('\n') + error.description()
                        + QLatin1Char('\n') + error.source();
    if (key == reportedError_)
        return;
    reportedError_ = key;
    ctx_.errors.HandleError(error);
}

ExchangeResult StatusPoll::query(int check)
{
    return line_.statusExchange(QStringLiteral("in.status?"), 0.1, ctx_.state.AwaitReplies, check);
}

bool StatusPoll::check()
{
    PanelState &s = ctx_.state;
    if (s.StatusCheckBusy)
        return false;
    // What the operator does meanwhile is kept for after the check.
    ctx_.window.holdInput(true);
    timer_.stop();
    s.StatusCheckBusy = true;
    s.RestoreStatusColor = 0;

    bool normalEnd = true;
    if (s.StatusCheckBlocked == 0 && ctx_.port.portOpen()) {
        for (int n = 1; n <= 4; ++n) {
            // Only a "201" that this very query brought counts.
            if (const auto reply = query(0); reply && reply->isValue()) {
                if (n < 4)
                    query(1);
                break;
            }
        }
        switch (s.SyncLossAnswer) {
        case 1:
            // Asks again until the status is normal or the operator gives up; ends as soon as a
            // query brings no status (link busy, Remote Control, no reply awaited or none came),
            // and after a few statuses in a row that ask the operator nothing (a converter stuck
            // in one state would otherwise hold the window disabled for good; the next tick
            // looks again).
            for (int unasked = 0; s.SyncLossAnswer == 1 && unasked < MaxUnaskedRechecks;) {
                const int before = actions_.statusRepliesSeen();
                const int boxes = actions_.syncLossBoxesShown();
                if (!query(1) || actions_.statusRepliesSeen() == before)
                    break;
                unasked = actions_.syncLossBoxesShown() == boxes ? unasked + 1 : 0;
            }
            normalEnd = !(s.SyncLossAnswer == 2 || s.SyncLossAnswer == 3);
            s.SyncLossAnswer = 0;
            break;
        case 2:
            s.SyncLossAnswer = 0;
            normalEnd = false;
            break;
        case 3:
            s.SyncLossAnswer = 0;
            break;
        default:
            break;
        }
    }
    if (normalEnd && s.NetworkModeActive)
        s.StatusCheckBlocked = 0;
    timer_.start();
    s.StatusCheckBusy = false;
    ctx_.window.holdInput(false);
    s.RestoreStatusColor = 1;
    return true;
}

} // namespace jvane
