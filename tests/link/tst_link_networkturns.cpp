// A network client that keeps calling while the converter misbehaves: its calls take their turn
// instead of running inside the panel's waits, each is answered before the client's own time-out,
// and the converter is never asked a second question before it has answered the first.

#include "NetworkTestClient.h"

#include "LinkRig.h"
#include "common/Guarded.h"
#include "common/WindowBusy.h"
#include "link/ControlModes.h"
#include "link/DeviceLink.h"
#include "link/JVaneNetwork.h"
#include "link/NetworkClient.h"
#include "link/NetworkControl.h"
#include "support/PanelFakes.h"

#include <QDBusPendingCallWatcher>
#include <QTest>

#include <memory>

using namespace jvane;
using namespace jvane::test;

namespace {

const QString Sep = QString(QChar(0x2021));
const QString List = QStringLiteral("A") + Sep + QStringLiteral("B") + Sep;
const QString Rs232Problem = QStringLiteral("Rs232 Problem");
const QString Busy = QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Busy");
// A recall the fault cut short, or still sending to the late converter when its client's time
// ran low: an error that says so.
const QString NotAllSent = QStringLiteral("not all sent");
constexpr double ClientTimeout = 25.0;

class PlainLockout : public NetworkLockout {
public:
    void apply() override { locked = true; }
    void lift() override { locked = false; }
    bool isLocked() const override { return locked; }
    bool locked = false;
};

// What a call finds when it begins: the panel must be at rest, inside no wait of its own.
struct Starts {
    VirtualClock *clock = nullptr;
    int nested = 0;
    void begin()
    {
        if (clock->insideProgramWait())
            ++nested;
    }
};

class Pages : public PageSwitch {
public:
    explicit Pages(Starts &starts) : starts_(starts) {}
    void cmdMain_Click(int) override { starts_.begin(); }

private:
    Starts &starts_;
};

class Listing : public PresetListing {
public:
    QStringList listedPresets() override { return {QStringLiteral("A"), QStringLiteral("B")}; }
};

// A recall as the panel runs it: the configuration asked, then the settings sent as a block. The
// answer to the question must be the converter's answer to that question.
class Recall : public PresetRecall {
public:
    Recall(Starts &starts, DeviceLink &link) : starts_(starts), link_(link) {}
    void recallSettingFile(const QString &) override
    {
        starts_.begin();
        const ExchangeResult config = link_.line().exchange(QStringLiteral("system.config?"), 0.5, 1, 0);
        if (config && !config->message.startsWith(QLatin1String("201;system.config=")))
            crossed += config->message;
        link_.line().exchange(QStringLiteral("Do/{conv.zoom=1;conv.vscale=1;}!"), 0.1, 1, 0);
    }
    QStringList crossed;

private:
    Starts &starts_;
    DeviceLink &link_;
};

// The panel around network control on the fake converter and virtual time.
struct Panel : PanelFakes {
    PanelState state;
    RealClock busClock;
    RecordingErrors errors;
    WindowBusy windowBusy;
    DeviceLink link{LinkServices{state, port, clock, dialogs, terminator, errors, windowBusy}};
    Starts starts{&clock};
    Pages pages{starts};
    Listing listing;
    Recall recall{starts, link};
    PlainLockout lockout;
    QDBusConnection connection;
    BusNetworkClient client;
    std::unique_ptr<NetworkControl> control;
    std::unique_ptr<JVaneNetwork> service;

    Panel(const PrivateSessionBus &bus, const QString &name) : connection(bus.connect(name)), client(state, connection, busClock)
    {
        state.ExeName = QStringLiteral("WJVane");
        state.AwaitReplies = 1;
        port.setPortOpen(true);
        link.calls().liftNetworkLockOut = [this] { lockout.lift(); };
        link.calls().setFlashUpgradeEnabled = [](bool) {};
        link.calls().SetJvane = [] {};
        client.setTimeout(2.0);
        NetworkHost host;
        host.link = &link;
        host.lockout = &lockout;
        host.pages = &pages;
        host.presets = &listing;
        host.recall = &recall;
        host.dialogs = &dialogs;
        control = std::make_unique<NetworkControl>(state, host, client, state.ExeName);
        link.controlModes().setNetworkControl(control.get());
        link.setNetworkClient(&client);
        service = std::make_unique<JVaneNetwork>(state, host, JVaneNetworkIdentity::forDeliverable(state.ExeName));
        service->setNetworkControl(control.get());
    }
    ~Panel()
    {
        service.reset();
        QDBusConnection::disconnectFromBus(connection.name());
    }
};

// One call of the client: when it went out and what came back when.
struct Call {
    QString method;
    double sent = 0;
    double answered = -1;
    QString answer; // the list, an empty result, "Rs232 Problem", or the error's name
    std::unique_ptr<QDBusPendingCallWatcher> watcher;
};

} // namespace

class TestNetworkTurns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(bus_.start()); }
    void callsTakeTheirTurnWhileTheConverterMisbehaves_data();
    void callsTakeTheirTurnWhileTheConverterMisbehaves();
    void callsThatCannotWaitAreAnsweredBusyAtOnce_data();
    void callsThatCannotWaitAreAnsweredBusyAtOnce();

private:
    PrivateSessionBus bus_;
    int connections_ = 0;
};

void TestNetworkTurns::callsTakeTheirTurnWhileTheConverterMisbehaves_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("lists");   // GetDatafromJVane every 0.5 s
    QTest::addColumn<bool>("recalls"); // SendPresettoJVane every 1 s
    const QList<std::pair<const char *, QString>> faults{
        {"one in.status? unanswered", QStringLiteral("in.status?")},
        {"one system.config? unanswered", QStringLiteral("system.config?")},
        {"every line answered 4 s late", QStringLiteral("late")},
    };
    for (const auto &[what, fault] : faults) {
        QTest::addRow("%s, lists", what) << fault << true << false;
        QTest::addRow("%s, recalls", what) << fault << false << true;
        QTest::addRow("%s, both", what) << fault << true << true;
    }
}

// The client takes the panel with a list, then keeps calling while the fault strikes once (or all
// along). Each call is answered, in time,
// with its result or the busy error; no call begins inside another's wait or the status check's;
// the converter never receives a line while it still owes an answer; the first call once the
// fault has passed gets its result.
void TestNetworkTurns::callsTakeTheirTurnWhileTheConverterMisbehaves()
{
    QFETCH(QString, fault);
    QFETCH(bool, lists);
    QFETCH(bool, recalls);
    Panel panel(bus_, QStringLiteral("turns_panel_%1").arg(++connections_));
    QCOMPARE(panel.service->start(panel.connection), JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("turns_client_%1").arg(connections_));
    VirtualClock &clock = panel.clock;

    // The converter's side: answers owed, a line taken while one is owed, the fault's time.
    const bool late = fault == QLatin1String("late");
    bool armed = false;
    double faultAt = -1;
    int owed = 0;
    QStringList askedWhileOwing;
    QObject lateAnswers;
    panel.converter.setHook([&](const QString &line, QString &reply) {
        if (owed > 0)
            askedWhileOwing += line;
        if (!armed)
            return false;
        if (late) {
            if (faultAt < 0)
                faultAt = clock.now();
            ++owed;
            const QByteArray answer = (panel.converter.ownReply(line) + QStringLiteral("\r\n")).toLatin1();
            ClockTimer *timer = clock.createTimer(&lateAnswers);
            timer->setInterval(4000);
            QObject::connect(timer, &ClockTimer::timeout, timer, [&, timer, answer] {
                timer->stop();
                --owed;
                panel.port.inject(answer);
            });
            timer->start();
            reply.clear();
            return true;
        }
        if (line != fault || faultAt >= 0)
            return false;
        faultAt = clock.now();
        reply.clear();
        return true;
    });
    // The converter's silence is told in one box, which the operator takes.
    if (!late)
        panel.dialogs.answer(Dialogs::Answer::Ok);

    std::vector<Call> calls;
    const auto send = [&](const QString &method, const QVariantList &arguments = {}) {
        Call call;
        call.method = method;
        call.sent = clock.now();
        call.watcher = std::make_unique<QDBusPendingCallWatcher>(client.call(method, arguments));
        const std::size_t index = calls.size();
        QObject::connect(call.watcher.get(), &QDBusPendingCallWatcher::finished, call.watcher.get(),
                         [&calls, &clock, index] {
                             Call &c = calls[index];
                             c.answered = clock.now();
                             const QDBusMessage reply = c.watcher->reply();
                             const bool notAllSent = reply.errorMessage().contains(QLatin1String(" were not all sent to "))
                                                     || reply.errorMessage().contains(QLatin1String(" are still being sent to "));
                             c.answer = notAllSent ? NotAllSent
                                        : reply.type() == QDBusMessage::ErrorMessage ? reply.errorName()
                                                                                   : replyValue(reply).toString();
                         });
        const int received = panel.service->callsReceived();
        calls.push_back(std::move(call));
        // The call is on its way; virtual time goes on only once the panel has it.
        QVERIFY(QTest::qWaitFor([&] { return panel.service->callsReceived() > received; }, 5000));
    };
    QVERIFY(replyValue(client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}))
                .toBool());

    calls.reserve(200);
    send(QStringLiteral("GetDatafromJVane"));

    int tick = 0;
    ClockTimer *caller = clock.createTimer(&lateAnswers);
    caller->setInterval(500);
    QObject::connect(caller, &ClockTimer::timeout, caller, [&] {
        ++tick;
        // 30 s of calls, a pause of 5 s in which the status check (which every exchange puts off
        // by 4 s) gets its turn, then 10 s more calls. The fault is armed 2 s in, and a client
        // that only lists recalls once then, as clients do.
        if ((tick > 60 && tick < 70) || tick > 90) {
            if (tick > 90)
                caller->stop();
            return;
        }
        if (tick == 4)
            armed = true;
        if (lists)
            send(QStringLiteral("GetDatafromJVane"));
        if (recalls ? tick % 2 == 0 : tick == 4)
            send(QStringLiteral("SendPresettoJVane"), {QStringLiteral("A")});
    });
    caller->start();
    // Answers on their way to the client are taken before virtual time moves on much, so the
    // time each is seen is the time it was given.
    int answersAstray = 0;
    ClockTimer *pacer = clock.createTimer(&lateAnswers);
    pacer->setInterval(50);
    QObject::connect(pacer, &ClockTimer::timeout, pacer, [&] {
        if (!QTest::qWaitFor([&] {
                return std::count_if(calls.begin(), calls.end(), [](const Call &c) { return c.answered >= 0; })
                       == panel.service->callsAnswered();
            }, 2000))
            ++answersAstray;
    });
    pacer->start();
    clock.advance(60.0);
    QVERIFY(QTest::qWaitFor([&] { return std::all_of(calls.begin(), calls.end(), [](const Call &c) { return c.answered >= 0; }); },
                            10000));

    QVERIFY(faultAt >= 0);
    QCOMPARE(answersAstray, 0);
    QCOMPARE(panel.starts.nested, 0);
    QCOMPARE(askedWhileOwing, QStringList());
    QCOMPARE(panel.recall.crossed, QStringList());
    QCOMPARE(panel.dialogs.pendingAnswers(), 0);
    QVERIFY(panel.errors.errors.isEmpty());
    const Call *firstAfter = nullptr;
    const double faultPassed = faultAt + (late ? 0.0 : 5.5);
    for (const Call &c : calls) {
        const QString what = QStringLiteral("%1 sent at %2 s").arg(c.method).arg(c.sent - calls.front().sent);
        QVERIFY2(c.answered - c.sent < ClientTimeout,
                 qPrintable(what + QStringLiteral(" answered after %1 s").arg(c.answered - c.sent)));
        const QStringList results = c.method == QLatin1String("GetDatafromJVane") ? QStringList{List, Rs232Problem, Busy}
                                                                                 : QStringList{QString(), Busy, NotAllSent};
        QVERIFY2(results.contains(c.answer), qPrintable(what + QStringLiteral(": ") + c.answer));
        if (!firstAfter && c.sent > faultPassed)
            firstAfter = &c;
    }
    QVERIFY(firstAfter);
    // A command the converter left unanswered ends the client's Network Control without leaving
    // its mode: until a list takes it up again, a recall sends nothing and says so.
    const bool networkControlLeft = !late && fault == QLatin1String("system.config?") && !lists;
    QCOMPARE(firstAfter->answer, firstAfter->method == QLatin1String("GetDatafromJVane") ? List
                                 : networkControlLeft                                      ? NotAllSent
                                                                                           : QString());
}

void TestNetworkTurns::callsThatCannotWaitAreAnsweredBusyAtOnce_data()
{
    QTest::addColumn<int>("calls");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("atOnce"); // what came back while the work went on, in the order sent
    QTest::addColumn<QStringList>("all");    // what came back in the end
    const QString closing = Busy + QStringLiteral(": (it is closing)");
    const QString tooMany = Busy + QStringLiteral(": (too many calls wait)");
    QTest::newRow("the panel closes while three wait")
        << 3 << true << QStringList(3, closing) << QStringList(3, closing);
    QTest::newRow("a call beyond the sixteen that may wait")
        << 17 << false << QStringList{tooMany} << QStringList(16, List) + QStringList{tooMany};
}

// Lists asked for while the panel is at work wait for it; a call that cannot wait, because the
// panel goes away or too many wait before it, is answered busy in the moment, not at the
// client's time-out.
void TestNetworkTurns::callsThatCannotWaitAreAnsweredBusyAtOnce()
{
    QFETCH(int, calls);
    QFETCH(bool, closes);
    QFETCH(QStringList, atOnce);
    QFETCH(QStringList, all);
    auto panel = std::make_unique<Panel>(bus_, QStringLiteral("turns_panel_%1").arg(++connections_));
    QCOMPARE(panel->service->start(panel->connection), JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("turns_client_%1").arg(connections_));
    QVERIFY(replyValue(client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}))
                .toBool());

    std::vector<QDBusPendingCall> sent;
    // A busy answer by its reason, which the client may show.
    const auto answers = [&] {
        QStringList shown;
        for (const QDBusPendingCall &call : sent) {
            if (!call.isFinished())
                continue;
            const QDBusMessage reply = call.reply();
            const QString why = reply.errorMessage().section(QLatin1Char('('), 1, 1).section(QLatin1Char(')'), 0, 0);
            shown += reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() + QStringLiteral(": (%1)").arg(why)
                                                                : replyValue(reply).toString();
        }
        return shown;
    };
    QStringList whileAtWork;
    {
        // A handler of the panel under way.
        const WorkDepth::Scope atWork;
        for (int i = 0; i < calls; ++i)
            sent.push_back(client.call(QStringLiteral("GetDatafromJVane")));
        QVERIFY(QTest::qWaitFor([&] { return panel->service->callsReceived() == calls; }, 5000));
        if (closes)
            panel.reset();
        // What comes while the work goes on; nothing more comes after it.
        QVERIFY(QTest::qWaitFor([&] { return answers().size() == atOnce.size(); }, 5000));
        QTest::qWait(50);
        whileAtWork = answers();
    }
    QCOMPARE(whileAtWork, atOnce);
    QVERIFY(QTest::qWaitFor([&] { return answers().size() == calls; }, 10000));
    QCOMPARE(answers(), all);
}

QTEST_MAIN(TestNetworkTurns)
#include "tst_link_networkturns.moc"
