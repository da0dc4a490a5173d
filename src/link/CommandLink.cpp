#include "link/CommandLink.h"

#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Numbers.h"
#include "common/PanelState.h"
#include "common/Terminator.h"
#include "link/CommPort.h"
#include "link/LinkContext.h"
#include "link/ReplyActions.h"
#include "link/StatusTimer.h"

namespace jvane {

namespace {

const QString LineEnd = QStringLiteral("\r\n");
constexpr double PollStep = 0.02;
// However long a time-out is set, the wait stays finite.
constexpr int MaxWaitSteps = 1'000'000;

QString timeoutText()
{
    return QStringList{
        QStringLiteral("Communication problem: Check Source video or Power/Remote cables!"),
        QStringLiteral("Or Recycle Power to the Device"),
        QString(),
        QStringLiteral("Press Yes:         Retry. "),
        QStringLiteral("Press No:          Proceed loading the software"),
        QStringLiteral("without controlling the device.      "),
        QStringLiteral("Press Cancel:    Exit the program."),
    }.join(LineEnd);
}

QString networkFailureText()
{
    return QStringLiteral("Communication problem: Check Source video or Power/Remote cables!") + LineEnd
           + QStringLiteral("JVane Cannot be connected to Network Mode");
}

// What the status bar and the invalid-reply box show of a reply that never ended, and a client's
// error of a long command block.
QString shortened(const QString &text, int shown = 80)
{
    return text.size() > shown ? text.left(shown) + QStringLiteral("...") : text;
}

// No usable answer; `told`: the operator has been told why.
ExchangeResult toldNothing(bool told)
{
    ExchangeResult result;
    result.told = told;
    return result;
}

} // namespace

QString boxTitle(const PanelState &state, const QString &suffix)
{
    return state.ExeName.toUpper() + suffix;
}

// Ends every exchange the same way, whichever way it leaves (errors included), unless a
// time-out answer has settled the state itself.
class CommandLink::Finish {
public:
    Finish(CommandLink &link, Kind kind) : link_(link), kind_(kind) {}
    ~Finish()
    {
        if (armed_)
            link_.finish(counted_);
        leave();
    }
    Finish(const Finish &) = delete;
    Finish &operator=(const Finish &) = delete;

    // The command is about to go out: the link is busy until the outermost exchange ends.
    void enter()
    {
        if (kind_ != Kind::Command)
            return;
        if (!counted_) {
            counted_ = true;
            ++link_.commandDepth_;
        }
        link_.ctx_.state.CommandBusy = true;
    }
    void dismiss() { armed_ = false; }
    void leave()
    {
        if (!counted_)
            return;
        counted_ = false;
        --link_.commandDepth_;
        link_.ctx_.state.CommandBusy = link_.commandDepth_ > 0;
    }

private:
    CommandLink &link_;
    Kind kind_;
    bool armed_ = true;
    bool counted_ = false;
};

CommandLink::CommandLink(LinkContext &context, StatusTimer &statusTimer, ReplyActions &actions, QObject *parent)
    : QObject(parent), ctx_(context), statusTimer_(statusTimer), actions_(actions),
      reader_(context.port, context.clock)
{
    // The reader must know how fresh a piece of a line is when an exchange starts.
    connect(&ctx_.port, &CommPort::dataArrived, this, [this] { reader_.noteArrival(); });
    // Known at once, before the window's box about it: an exchange waiting now must not read the
    // closed port (whose error would be a second box for the same cause).
    connect(&ctx_.port, &CommPort::lineFailed, this, [this] { ctx_.portFailed = true; });
}

int CommandLink::replyWaitSteps(double replyTimeout)
{
    int steps = 0;
    double counter = 0;
    while (counter < replyTimeout && steps < MaxWaitSteps) {
        counter += PollStep;
        ++steps;
    }
    return steps;
}

bool CommandLink::gateOpen() const
{
    return ctx_.state.commandsGoOut();
}

bool CommandLink::portLost() const
{
    return ctx_.portFailed && !ctx_.port.portOpen();
}

ExchangeResult CommandLink::exchange(const QString &command, double delay, int awaitReplies, int check)
{
    return run(Kind::Command, command, delay, awaitReplies, check);
}

ExchangeResult CommandLink::statusExchange(const QString &command, double delay, int awaitReplies, int check)
{
    return run(Kind::Status, command, delay, awaitReplies, check);
}

ExchangeResult CommandLink::run(Kind kind, const QString &command, double delay, int awaitReplies, int check)
{
    PanelState &s = ctx_.state;
    if (!gateOpen()) {
        if (kind == Kind::Command && s.ControlMode == 2)
            ++withheld_;
        return {};
    }
    if (portLost())
        return toldNothing(lineLost(kind, command));
    statusTimer_.stop();
    s.StatusCheckBlocked = 1;
    Finish finishing(*this, kind);
    const int steps = replyWaitSteps(s.ReplyTimeout);
    // The text is copied: a handler served during the wait may change the caller's string.
    const QString line = command + LineEnd;

    for (;;) {
        // The line may have broken during the time-out box.
        if (portLost())
            return toldNothing(lineLost(kind, command));
        if (kind == Kind::Command && !awaitTurn())
            return toldNothing(lineLost(kind, command));
        reader_.flush();
        if (kind == Kind::Status && s.CommandBusy) {
            // The interrupted exchange restores the timer and the block at its own end.
            finishing.dismiss();
            return {};
        }
        finishing.enter();

        ReplyReader::Waiter waiter;
        const bool awaiting = awaitReplies == 1;
        waiter.until = ctx_.clock.now() + qMax(delay, 0.0) + steps * PollStep;
        WaiterScope registration(reader_, awaiting ? &waiter : nullptr);
        try {
            ctx_.port.setOutput(line);
        } catch (const AppError &) {
            // A write that found the line broken: the broken line's own box says it.
            if (!portLost())
                throw;
            return toldNothing(lineLost(kind, command));
        }
        if (delay > 0)
            Delay(ctx_.clock, delay);
        if (!awaiting)
            return {};

        bool gaveWay = false;
        bool lost = false;
        waiter.until = ctx_.clock.now() + steps * PollStep;
        const bool replied = steps > 0 && ctx_.clock.waitUntil(steps * PollStep, [&] {
            if (kind == Kind::Status && s.CommandBusy) {
                gaveWay = true;
                return true;
            }
            if (portLost()) {
                // No reply can come: the broken line is the one thing to tell, and it is told.
                lost = true;
                return true;
            }
            if (!waiter.done)
                reader_.pump();
            return waiter.done;
        });
        registration.release();
        if (gaveWay) {
            finishing.dismiss();
            return {};
        }
        if (lost)
            return toldNothing(lineLost(kind, command));
        if (replied && waiter.done)
            return acceptReply(kind, command, waiter, check);
        if (timedOut(kind, command) == TimeoutOutcome::GiveUp) {
            // The answer has set the link's state; only the busy mark is given back.
            finishing.dismiss();
            finishing.leave();
            return toldNothing(true);
        }
    }
}

bool CommandLink::awaitTurn()
{
    // Only an exchange begun inside another one's wait (a timer's, while a query is on the line)
    // finds the line taken. The converter answers one line at a time: this one writes once the
    // other has its answer, or has given up waiting for it.
    if (!reader_.queryOpen())
        return true;
    bool lost = false;
    ctx_.clock.waitUntil(reader_.openUntil() - ctx_.clock.now(), [&] {
        if (portLost()) {
            lost = true;
            return true;
        }
        reader_.pump();
        return !reader_.queryOpen();
    });
    return !lost;
}

ExchangeResult CommandLink::acceptReply(Kind kind, const QString &command, const ReplyReader::Waiter &waiter, int check)
{
    const bool byCaller = check == CheckedByCaller;
    if (waiter.overflow) {
        fellShort(kind, Shortfall::Cause::Unreadable, command);
        // Not a reply the program can use: shown, reported when checked, never acted on.
        const QString shown = shortened(waiter.line);
        Q_EMIT ctx_.display.replyShown(QStringLiteral("Message: ") + shown, QString(), kind == Kind::Status);
        ExchangeResult result = toldNothing(check == 1 && reportInvalidReply(kind, shown, waiter.line.left(3)));
        result.overlong = byCaller;
        return result;
    }
    Reply reply;
    reply.message = waiter.line;
    reply.code = reply.message.left(3);
    Q_EMIT ctx_.display.replyShown(QStringLiteral("Message: ") + reply.message, QString(), kind == Kind::Status);
    // Whether or not the caller checks it: a line the converter refused was not done.
    if (!reply.isValue() && !reply.isDone())
        fellShort(kind, Shortfall::Cause::Refused, command, reply.code);
    bool told = false;
    if (check == 1 || byCaller) {
        if (reply.isValue() || reply.isDone()) {
            if (kind == Kind::Status)
                statusInvalidShown_ = false;
            // A caller that names bad answers itself gets an uncut reply back without a value.
            if (reply.isValue() && (!byCaller || canSplit(reply.message)))
                ParseValueReply(reply.message, reply.value);
        } else if (!byCaller) {
            told = reportInvalidReply(kind, reply.message, reply.code);
        }
    }
    ExchangeResult result = reply;
    result.told = told;
    return result;
}

bool CommandLink::reportInvalidReply(Kind kind, const QString &message, const QString &code)
{
    if (kind == Kind::Status) {
        if (statusInvalidShown_)
            return false;
        statusInvalidShown_ = true;
    }
    const QString text = QStringLiteral("Received value from the unit is not valid!") + LineEnd + LineEnd
                         + QStringLiteral("Message: ") + message + LineEnd + QStringLiteral("Code: ") + code;
    ctx_.dialogs.message(text, boxTitle(ctx_.state), Dialogs::Buttons::Ok, Dialogs::Icon::None);
    return true;
}

CommandLink::TimeoutOutcome CommandLink::timedOut(Kind kind, const QString &command)
{
    PanelState &s = ctx_.state;
    // Counted before the box: a client's call is answered before a box that asks, and its
    // answer must already say what the silence cost.
    fellShort(kind, Shortfall::Cause::Silent, command);
    if (s.NetworkModeActive && s.NetworkDataRequest) {
        if (kind == Kind::Status) {
            // The client hears first; a client that is gone must not keep the panel in Network
            // Control with a silent converter.
            if (ctx_.networkClient) {
                try {
                    ctx_.networkClient->AcceptPresetsFromJVane(NetworkClient::Rs232Problem);
                } catch (const AppError &) {
                }
            }
        }
        ctx_.dialogs.message(networkFailureText(), QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        statusTimer_.stop();
        s.NetworkModeActive = false;
        if (kind == Kind::Command) {
            s.NetworkLinkFailed = true;
            s.NetworkData = NetworkClient::Rs232Problem;
        } else {
            s.SelectedControlMode = 0;
            switchToRemote();
        }
        return TimeoutOutcome::GiveUp;
    }

    const Dialogs::Answer answer = ctx_.dialogs.message(timeoutText(), boxTitle(s, QStringLiteral(" Communication problem!")),
                                                        Dialogs::Buttons::YesNoCancel, Dialogs::Icon::None);
    switch (answer) {
    case Dialogs::Answer::Yes:
        return TimeoutOutcome::Retry;
    case Dialogs::Answer::No:
        s.AwaitReplies = 0;
        switchToRemote();
        return TimeoutOutcome::GiveUp;
    default:
        ctx_.calls.Save_Screen();
        ctx_.terminator.terminate(0);
    }
    return TimeoutOutcome::GiveUp; // terminate() does not return
}

bool CommandLink::lineLost(Kind kind, const QString &command)
{
    // The operator has the line's own box. A network client waiting for its list hears what it
    // hears of a silent converter, and the switch that asked goes back.
    PanelState &s = ctx_.state;
    fellShort(kind, Shortfall::Cause::LineLost, command);
    if (kind == Kind::Command && s.NetworkModeActive && s.NetworkDataRequest) {
        statusTimer_.stop();
        s.NetworkModeActive = false;
        s.NetworkLinkFailed = true;
        s.NetworkData = NetworkClient::Rs232Problem;
    }
    return true;
}

void CommandLink::fellShort(Kind kind, Shortfall::Cause cause, const QString &command, const QString &code)
{
    if (kind != Kind::Command)
        return;
    ++shortfalls_;
    lastShortfall_ = Shortfall{cause, command, code};
}

QString Shortfall::text() const
{
    const QString shown = QLatin1Char('"') + shortened(command, 60) + QLatin1Char('"');
    switch (cause) {
    case Cause::Refused:
        return QStringLiteral("the converter refused %1 (code %2)").arg(shown, code);
    case Cause::Unreadable:
        return QStringLiteral("the converter's answer to %1 could not be read").arg(shown);
    case Cause::LineLost:
        return QStringLiteral("the line to the converter failed at %1").arg(shown);
    case Cause::Silent:
        break;
    }
    return QStringLiteral("the converter did not answer %1").arg(shown);
}

void CommandLink::switchToRemote()
{
    if (!controlSwitch_)
        throw AppError(errc::Internal, QStringLiteral("No control-mode switch"), QStringLiteral("CommandLink"));
    controlSwitch_(1);
}

void CommandLink::finish(bool counted)
{
    PanelState &s = ctx_.state;
    if (s.RestoreStatusColor == 1)
        Q_EMIT ctx_.display.fileNameColorRestored(ctx_.colors.TabColor);
    // An exchange served during another one's wait leaves the status poll paused: the outer one
    // is still in progress and resumes it at its own end.
    if (commandDepth_ - (counted ? 1 : 0) > 0)
        return;
    s.StatusCheckBlocked = 0;
    if (statusTimer_.statusOn())
        statusTimer_.start();
}

ValueReply CommandLink::splitValueReply(const QString &reply)
{
    // Positions as the scan finds them: the first ";" after a digit opens the name, the last "="
    // separates, the last such ";" behind an "=" closes the value.
    qsizetype nameStart = -1;
    qsizetype separator = -1;
    qsizetype valueEnd = -1;
    bool seenEquals = false;
    for (qsizetype i = 0; i < reply.size(); ++i) {
        const QChar c = reply.at(i);
        if (c == QLatin1Char(';') && (i == 0 || reply.at(i - 1).isDigit())) {
            if (nameStart < 0)
                nameStart = i;
            if (seenEquals)
                valueEnd = i;
        }
        if (c == QLatin1Char('=')) {
            separator = i;
            seenEquals = true;
        }
    }
    const qsizetype nameLength = separator - nameStart - 1;
    const qsizetype valueLength = valueEnd - separator - 1;
    if (nameStart < 0 || separator < 0 || valueEnd < 0 || nameLength < 0 || valueLength < 0)
        throw AppError::invalidArgument(QStringLiteral("ParseValueReply"));
    return ValueReply{reply.mid(nameStart + 1, nameLength), reply.mid(separator + 1, valueLength)};
}

bool CommandLink::canSplit(const QString &reply)
{
    try {
        splitValueReply(reply);
        return true;
    } catch (const AppError &e) {
        if (e.number() != errc::InvalidArgument)
            throw;
        return false;
    }
}

void CommandLink::ParseValueReply(const QString &reply, QVariant &value)
{
    const ValueReply parts = splitValueReply(reply);
    value = parts.value;
    actions_.ActOnReply(toInt16(QVariant(reply.left(3))), value, parts.name, reply);
}

} // namespace jvane
