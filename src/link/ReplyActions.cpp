#include "link/ReplyActions.h"

#include "common/WindowBusy.h"

#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/MendedValues.h"
#include "common/Numbers.h"
#include "common/PanelState.h"
#include "link/LinkContext.h"
#include "wire/AnswerNumbers.h"
#include "wire/VideoStandards.h"

namespace jvane {

void ReplyActions::ActOnReply(int code, const QVariant &value, const QString &name, const QString &reply)
{
    Q_UNUSED(code);
    Q_UNUSED(reply);
    PanelState &s = ctx_.state;
    if (name == QLatin1String("in.status")) {
        actOnStatus(value);
    } else if (name == QLatin1String("in.toth")) {
        actOnTotal(s.InTotalH, s.mirror.InTotalHInt, QStringLiteral("The converter's total of samples per line"),
                   value);
    } else if (name == QLatin1String("in.totv")) {
        actOnTotal(s.InTotalV, s.mirror.InTotalVInt, QStringLiteral("The converter's total of lines"), value);
    }
}

QString ReplyActions::keptTotalText(double total)
{
    return QStringLiteral("the total last reported, %1, is kept").arg(numberText(total));
}

void ReplyActions::actOnTotal(double &total, int &stored, const QString &what, const QVariant &value)
{
    const std::optional<double> number = answerNumber(value.toString());
    const double d = number.value_or(0);
    std::optional<QString> problem;
    if (!number)
        problem = QStringLiteral("is not a number");
    // The stored total is a 16-bit Integer, and a count is never negative.
    if (!problem && !(d >= 0 && roundHalfEven(d) <= MaxTotal))
        problem = QStringLiteral("lies outside 0 to %1").arg(MaxTotal);
    // A line of no samples, or no lines, is no measure of a signal either.
    const bool countsNothing = !problem && d == 0;
    if (countsNothing)
        problem = QStringLiteral("counts nothing");
    if (!problem) {
        total = d;
        stored = toInt16(d);
        return;
    }
    // An answer that cannot be used is no reading: the total in force stays, and the box of
    // the operation that asked says so. Without one there is nothing to keep; the sender that
    // then finds no window names the answer, so a count of nothing needs no line of its own.
    if (total > 0)
        ctx_.state.mended.add(
            QStringLiteral("%1 %2 %3: %4.").arg(what, MendedValues::shown(value), *problem, keptTotalText(total)));
    else if (!countsNothing)
        ctx_.state.mended.add(what, value, *problem, QStringLiteral("no total"));
}

void ReplyActions::queueReset()
{
    // The reset runs its own exchanges: it waits until the exchange that brought this status
    // has ended, instead of running inside it. What the operator did during the check was meant
    // for the settings the reset is about to replace.
    ctx_.window.dropHeldInput();
    QMetaObject::invokeMethod(
        &queue_,
        [this] {
            guarded([&] { ctx_.calls.cmdReset_Click(1); }, [this](const AppError &e) { ctx_.errors.HandleError(e); });
        },
        Qt::QueuedConnection);
}

void ReplyActions::actOnStatus(const QVariant &value)
{
    PanelState &s = ctx_.state;
    const int status = toInt16(value);
    ++statusReplies_;
    switch (status) {
    case 0: {
        const QString message = QStringLiteral("Message: Sync loss check input Video");
        Q_EMIT ctx_.display.replyShown(message, message, true);
        const QString text = QStringLiteral("Message: Sync loss check input Video code:  ")
                             + variantText(value) + QStringLiteral("    \r\n\r\n Do you want to retry?");
        ++syncLossBoxes_;
        const Dialogs::Answer answer = ctx_.dialogs.message(text, boxTitle(s, QStringLiteral(" Input Video Problem!")),
                                                            Dialogs::Buttons::YesNoCancel, Dialogs::Icon::None);
        s.SyncLossAnswer = answer == Dialogs::Answer::Yes ? 1 : answer == Dialogs::Answer::No ? 2 : 3;
        break;
    }
    case 1:
        queueReset();
        break;
    case 5:
        if (namesStandard(s.mirror.InFormat, RgbFormatCode))
            queueReset();
        break;
    case 3:
    case 6:
    case 7:
    case 63:
        s.SyncLossAnswer = 0;
        break;
    default:
        break;
    }
}

} // namespace jvane
