#pragma once

#include "link/ConverterLine.h"
#include "link/ReplyReader.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace jvane {

struct LinkContext;
class ReplyActions;
class StatusTimer;

// A "201" value reply cut into the setting's name and its value.
struct ValueReply {
    QString name;
    QString value;
};

// A command exchange that did not get its command taken: the converter stayed silent, refused
// the line or answered with a line that cannot be read, or the line to it broke.
struct Shortfall {
    enum class Cause { Silent, Refused, Unreadable, LineLost };
    Cause cause = Cause::Silent;
    QString command;
    QString code; // the refusal's reply code
    // What happened, as a client or an operator reads it: the converter or the line, and the
    // command that went short.
    QString text() const;
};

// Every exchange with the converter: the control-mode gate, the pause of the status poll, the
// command line on the wire (text + CR LF), the caller's delay, the wait for the reply line with
// the link's time-out, the status-bar text, the reply check and the dialogs when the converter
// stays silent.
//
// Each exchange returns its own answer, so callers never decide on a reply left from an earlier
// exchange.
class CommandLink : public QObject, public ConverterLine {
    Q_OBJECT
public:
    CommandLink(LinkContext &context, StatusTimer &statusTimer, ReplyActions &actions,
                QObject *parent = nullptr);

    // The switch to Remote Control that the "No" answer and the status poll's network failure
    // run (the control-mode switch, set by the owner).
    void setControlSwitch(std::function<void(int)> cmdControlClick) { controlSwitch_ = std::move(cmdControlClick); }

    ExchangeResult exchange(const QString &command, double delay, int awaitReplies, int check) override;
    ExchangeResult statusExchange(const QString &command, double delay, int awaitReplies, int check) override;

    // Cuts the "201" reply, sets the value and runs the reply actions. Raises the invalid-argument
    // error when the reply cannot be cut (no "=", or no ";" after a digit behind it).
    void ParseValueReply(const QString &reply, QVariant &value);
    static ValueReply splitValueReply(const QString &reply);
    // Whether splitValueReply can cut the reply.
    static bool canSplit(const QString &reply);

    // The number of 0.02 s steps of the reply wait: as many as it takes the double-precision sum
    // of 0.02 to reach the time-out (251 for 5.0 s).
    static int replyWaitSteps(double replyTimeout);

    // Command exchanges that fell short so far (a time-out counts as it is met, before its box
    // asks what to do), and the last of them. A caller that must know whether a run of exchanges
    // all went through (a client's recall) compares the count before and after it: no guess from
    // the mode or the boxes.
    int shortfalls() const { return shortfalls_; }
    const Shortfall &lastShortfall() const { return lastShortfall_; }
    // Command exchanges held back so far because Network Control has no active client link (the
    // converter failed a client's request, or the client let go): nothing of them went out, which
    // a client's recall must hear as much as a converter's silence.
    int withheld() const { return withheld_; }

    // True when the control mode lets commands out.
    bool gateOpen() const;
    // The port was closed by a failure the operator has been told of (see LinkContext).
    bool portLost() const;

private:
    enum class Kind { Command, Status };
    class Finish;

    ExchangeResult run(Kind kind, const QString &command, double delay, int awaitReplies, int check);
    // Waits while another exchange's query is on the line; false: the line broke meanwhile.
    bool awaitTurn();
    // counted: this exchange is one of the command exchanges in progress.
    void finish(bool counted);
    // The reply of this exchange when it is usable; `told` when it was reported as not valid.
    ExchangeResult acceptReply(Kind kind, const QString &command, const ReplyReader::Waiter &waiter, int check);
    // True when the box was shown (the status poll shows a run of them once).
    bool reportInvalidReply(Kind kind, const QString &message, const QString &code);
    enum class TimeoutOutcome { Retry, GiveUp };
    TimeoutOutcome timedOut(Kind kind, const QString &command);
    // An exchange that found the line broken; true: the operator has been told (always).
    bool lineLost(Kind kind, const QString &command);
    // Counts a command exchange that fell short (the status poll's own are its affair).
    void fellShort(Kind kind, Shortfall::Cause cause, const QString &command, const QString &code = {});
    void switchToRemote();

    LinkContext &ctx_;
    StatusTimer &statusTimer_;
    ReplyActions &actions_;
    ReplyReader reader_;
    std::function<void(int)> controlSwitch_;
    // Command exchanges in progress (more than one when one is served during another's wait).
    int commandDepth_ = 0;
    // The status poll asks every four seconds: a converter that keeps answering it with an
    // unusable reply is shown once, until a usable reply comes.
    bool statusInvalidShown_ = false;
    int shortfalls_ = 0;
    Shortfall lastShortfall_;
    int withheld_ = 0;
};

} // namespace jvane
