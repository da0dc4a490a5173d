#pragma once

#include "link/ReplyReader.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace jvane {

struct LinkContext;
class ReplyActions;
class StatusTimer;

// A "201" value reply cut into the setting's name and its value.
struct ValueReply {
    QString name;
    QString value;
};

// The converter's answer to one exchange: its reply line, the line's three-digit code and, for a
// checked "201" value reply, the value.
struct Reply {
    QString message;
    QString code;
    QVariant value;
    // The link has shown this reply in its "not valid" box: a checked reply with a code other
    // than "200" and "201", or a line too long to be a reply (message and code then empty).
    bool shownInvalid = false;

    bool isValue() const { return code == QLatin1String("201"); }
    bool isDone() const { return code == QLatin1String("200"); }
};

// Every exchange with the converter: the control-mode gate, the pause of the status poll, the
// command line on the wire (text + CR LF), the caller's delay, the wait for the reply line with
// the link's time-out, the status-bar text, the reply check and the dialogs when the converter
// stays silent.
//
// The out-arguments are written only by a reply of this very exchange; the result says whether
// one came, so callers never decide on a reply left from an earlier exchange.
class CommandLink : public QObject {
    Q_OBJECT
public:
    CommandLink(LinkContext &context, StatusTimer &statusTimer, ReplyActions &actions,
                QObject *parent = nullptr);

    // The switch to Remote Control that the "No" answer and the status poll's network failure
    // run (the control-mode switch, set by the owner).
    void setControlSwitch(std::function<void(int)> cmdControlClick) { controlSwitch_ = std::move(cmdControlClick); }

    // delay: seconds to wait after writing; awaitReplies: 1 = wait for the reply; check: 1 = parse
    // a "201" reply and act on it, report any code but "200"/"201". Returns true when this
    // exchange brought a reply (and wrote message and code, and the value of a checked "201").
    bool SendCommand(const QString &command, double delay, int awaitReplies, int check,
                     QString &message, QString &code, QVariant &value);
    // The same with the shared exchange fields: CommandText out, ReplyMessage/Code/Value back.
    bool SendCommand(double delay, int awaitReplies, int check);

    // One exchange as SendCommand runs it, returning this exchange's own answer: nothing when no
    // reply came (gate closed, no wait asked, time-out answered, an unusable line that was not
    // checked); a line too long to be a reply that was checked, and so shown, comes back empty
    // and marked shownInvalid. Decisions
    // on the converter's answer are taken on this, never on the shared reply fields.
    //
    //     if (const auto reply = link.exchange(QStringLiteral("version?"), 0.1, state.AwaitReplies, 1);
    //         reply && reply->isValue())
    //         use(reply->value.toString());
    std::optional<Reply> exchange(const QString &command, double delay, int awaitReplies, int check);

    // The status poll's exchange: gives way to an exchange of SendCommand in progress (returns
    // false, sending nothing more) and never marks the link busy.
    bool SendStatusCommand(const QString &command, double delay, int awaitReplies, int check,
                           QString &message, QString &code, QVariant &value);

    // Cuts the "201" reply, sets the value and runs the reply actions. Raises the invalid-argument
    // error when the reply cannot be cut (no "=", or no ";" after a digit behind it).
    void ParseValueReply(const QString &reply, QVariant &value);
    static ValueReply splitValueReply(const QString &reply);

    // The number of 0.02 s steps of the reply wait: as many as it takes the double-precision sum
    // of 0.02 to reach the time-out (251 for 5.0 s).
    static int replyWaitSteps(double replyTimeout);

    // True when the control mode lets commands out.
    bool gateOpen() const;

private:
    enum class Kind { Command, Status };
    class Finish;

    bool run(Kind kind, const QString &command, double delay, int awaitReplies, int check,
             QString &message, QString &code, QVariant &value, bool *shownInvalid = nullptr);
    // counted: this exchange is one of the SendCommand exchanges in progress.
    void finish(bool counted);
    void acceptReply(Kind kind, const ReplyReader::Waiter &waiter, int check, QString &message,
                     QString &code, QVariant &value, bool *shownInvalid);
    void reportInvalidReply(Kind kind, const QString &message, const QString &code);
    enum class TimeoutOutcome { Retry, GiveUp };
    TimeoutOutcome timedOut(Kind kind);
    void switchToRemote();

    LinkContext &ctx_;
    StatusTimer &statusTimer_;
    ReplyActions &actions_;
    ReplyReader reader_;
    std::function<void(int)> controlSwitch_;
    // SendCommand exchanges in progress (more than one when one is served during another's wait).
    int commandDepth_ = 0;
    // The status poll asks every four seconds: a converter that keeps answering it with an
    // unusable reply is shown once, until a usable reply comes.
    bool statusInvalidShown_ = false;
};

} // namespace jvane
