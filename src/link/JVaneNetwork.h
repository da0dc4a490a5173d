#pragma once

#include "common/PanelState.h"
#include "link/JVaneNetworkIdentity.h"
#include "link/NetworkCallQueue.h"
#include "link/NetworkHost.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>
#include <optional>

namespace jvane {

class NetworkControl;

// The network-control object on the session bus: the seven methods a network client calls,
// at /JVaneNetwork under the deliverable's bus name. The methods run on the panel's one thread
// while it serves events, so they may arrive in the middle of any handler that waits; their
// state is the panel's, shared by every caller.
//
// The seven methods stand in one table (JVaneNetwork.cpp): each one's name, signature, whether
// it needs the panel, its database deadline and its handler. A call no row takes is refused
// before the panel is touched.
//
// The calls that drive the line or the database (GetDatafromJVane, SendPresettoJVane,
// ResetJVane) never run inside other work of the panel: they wait their turn (NetworkCallQueue).
// The others only read or set the network flags and answer at once.
//
// A client gives up on a call after 25 s. A call that runs is answered before that, counted
// from when it came: its waits for a database another program holds end in time for the
// answer, and the call then fails as one that found the database held; a box it raises
// is shown once its answer has gone out (CallBoxes), never between the call and its answer.
// A recall or a reset is a success only when every command of its push went through: one the
// converter left unanswered or refused, or a line that broke, makes it an error that names what
// was not sent. One still pushing to a slow converter by AnswerBy is answered then, with an
// error that says so; the push goes on and the panel shows how it ends.
//
// A run-time error inside a method becomes an error reply to that caller (never an exception
// through the event loop); AddNwClientReference and DropNwClientReference answer false instead.
class JVaneNetwork : public QDBusVirtualObject {
    Q_OBJECT
public:
    enum class Start { Serving, NameTaken, NoBus, ObjectTaken };

    // Seconds after a call came by which it is answered: a client gives up after 25 s, and the
    // answer still has to reach it on a busy machine.
    static constexpr double AnswerBy = 21.0;
    // What a recall or a reset still does once it has read the database: a push of every setting
    // to a converter that answers at once, which waits 5 s for it to take a new standard and some
    // seconds more for the rest. A slower converter's push is still under way at AnswerBy.
    static constexpr double PushTakes = 8.0;
    // What a list request still does once it has read the list: the link check, whose reply a
    // silent converter leaves waiting the whole reply time-out (5 s) after the check's pause.
    static constexpr double LinkCheckTakes = 5.5;
    // Seconds after the call came by which its waits for the database end (0: it reads none); a
    // call kept waiting for its turn has that much less.
    static double databaseWaitsEnd(const QString &member);

    JVaneNetwork(PanelState &state, const NetworkHost &host, const JVaneNetworkIdentity &identity,
                 QObject *parent = nullptr);
    ~JVaneNetwork() override;

    // Publishes the object and takes the bus name. Without the bus, or when another panel holds
    // the name, the panel runs without network control and says so once through the notice.
    Start start(const QDBusConnection &connection);
    void stop();
    bool isServing() const { return serving_; }
    void setNotice(std::function<void(const QString &)> notice) { notice_ = std::move(notice); }
    // While this says so (a firmware transfer owns the line), every call but CheckState is
    // answered Busy, so the client tries again later instead of mixing commands into the transfer.
    void setHold(std::function<bool()> held) { held_ = std::move(held); }
    // The Network branch of the mode switch, through which GetDatafromJVane takes the panel;
    // without it that call fails as one this build cannot serve.
    void setNetworkControl(NetworkControl *control) { control_ = control; }
    // Calls of the line or the database received so far (run, kept or turned down), and answered.
    int callsReceived() const { return calls_.received(); }
    int callsAnswered() const { return calls_.answered(); }

    // The methods, callable without the bus as well.
    // `answerNow` hands the client its answer as soon as it is settled, before the request ends.
    QString GetDatafromJVane(const std::function<void(const QString &)> &answerNow = {});
    void SendPresettoJVane(const QString &JVanePreset);
    qint16 CheckState() const;
    bool AddNwClientReference(const NetworkClientId &caller);
    bool DropNwClientReference(const NetworkClientId &caller);
    void SetState();
    void ResetJVane();

    // The interface description with the deliverable's identifiers.
    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

Q_SIGNALS:
    // A call of the line or the database has had its answer (sent as this signal comes).
    void callAnswered(const QDBusMessage &call, const QDBusMessage &reply);

private:
    struct Method;
    static const Method *methodNamed(const QString &member);
    // Runs a call that waited its turn: its database waits bounded, its boxes after its answer.
    void serve(const QDBusMessage &message, double arrived, const NetworkCallQueue::Answer &answer);
    QDBusMessage dispatch(const QDBusMessage &message);
    // Where the link's counts of commands that went short and that were held back stood.
    struct LineMark {
        int shortfalls = 0;
        int withheld = 0;
        bool operator==(const LineMark &) const = default;
    };
    LineMark lineMark() const;
    // The answer of a push that went short or was held back since `before`, or nothing.
    std::optional<QDBusMessage> pushFellShort(const Method &method, const QDBusMessage &message, LineMark before,
                                              const QString &more = QString()) const;

    PanelState &state_;
    NetworkHost host_;
    JVaneNetworkIdentity identity_;
    QString interfaceXml_;
    QDBusConnection connection_{QString()};
    std::function<void(const QString &)> notice_;
    std::function<bool()> held_;
    NetworkControl *control_ = nullptr;
    NetworkCallQueue calls_;
    // The answer of the call being served, for a method whose answer is settled before it ends.
    NetworkCallQueue::Answer answering_;
    bool serving_ = false;
};

} // namespace jvane
