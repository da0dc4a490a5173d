// The operator and a network client at one panel, and the panel's start-up: work that comes from
// outside the work under way (a click, a client's call, a status check, a held button's repeat)
// begins only once the panel is free, the operator's input before the clients' calls, and a box
// keeps everything waiting while it stands. The client is a program of its own on a session bus
// of the test's; the converter answers late on purpose.

#include "TestXInput.h"
#include "XRig.h"

#include "NetworkTestClient.h"
#include "data/DataFolder.h"
#include "data/Schema.h"
#include "link/JVaneNetwork.h"
#include "link/NetworkService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QMap>
#include <QRect>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

using namespace jvane;
using namespace jvane::test;

namespace {

// What the converter, the clients and the hands did, in the order the panel's thread saw it:
// "> line" for a line the converter received, "< Method n" for the answer to a client's n-th
// call of that method, "@ what" for what the hands noted as they did it.
QStringList events;

// Runs on the panel's thread as soon as it serves events, inside its waits too: as a message
// from another program comes, never as the operator's input.
void onPanelThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

// Said by the hands' thread as it acts.
void note(const QString &what)
{
    onPanelThread([what] { events += QStringLiteral("@ ") + what; });
}

// The lines the converter received, in order, as the events hold them.
QStringList linesIn(const QStringList &log, bool withStatus = true)
{
    QStringList lines;
    for (const QString &e : log)
        if (e.startsWith(QLatin1String("> ")) && (withStatus || e != QLatin1String("> in.status?")))
            lines += e.mid(2);
    return lines;
}

QString shown(const QStringList &log)
{
    return log.join(QStringLiteral(" | "));
}

// The converter answers the status query `statusMs` late and every other line `otherMs` late
// (0: at once); the first statuses it reports can be set. Every line goes into the events.
class SlowConverter {
public:
    SlowConverter(XRig &r, int statusMs, int otherMs, QStringList firstStatuses = {})
        : r_(r), statuses_(std::move(firstStatuses))
    {
        r_.converter.setHook([this, statusMs, otherMs](const QString &line, QString &reply) {
            events += QStringLiteral("> ") + line;
            const bool status = line == QLatin1String("in.status?");
            QString answer;
            if (status && !statuses_.isEmpty())
                answer = QStringLiteral("201;in.status=%1;").arg(statuses_.takeFirst());
            const int ms = status ? statusMs : otherMs;
            if (ms <= 0) {
                reply = answer;
                return !answer.isEmpty();
            }
            if (answer.isEmpty())
                answer = r_.converter.ownReply(line);
            const QByteArray late = answer.toLatin1() + "\r\n";
            QTimer::singleShot(ms, &late_, [this, late] { r_.port.inject(late); });
            reply.clear();
            return true;
        });
    }
    ~SlowConverter() { r_.converter.setHook({}); }
    SlowConverter(const SlowConverter &) = delete;
    SlowConverter &operator=(const SlowConverter &) = delete;

private:
    XRig &r_;
    QStringList statuses_;
    // Late answers not yet given end with the converter.
    QObject late_;
};

// The session bus the panel serves on for the test's clients.
PrivateSessionBus *sessionBus = nullptr;
int connections = 0;

bool panelOnTheBus()
{
    if (!sessionBus) {
        sessionBus = new PrivateSessionBus;
        if (!sessionBus->start())
            return false;
    }
    // A window made anew (by the start-up test) takes the bus name again.
    if (rig->w->network() && rig->w->network()->service().isServing())
        return true;
    const QString name = QStringLiteral("panel%1").arg(++connections);
    return rig->w->startNetworkControl(QStringLiteral("WJVane"), sessionBus->connect(name))
           == JVaneNetwork::Start::Serving;
}

} // namespace

void endClientBus()
{
    delete sessionBus;
    sessionBus = nullptr;
}

namespace {

// A network client attached to the panel; its calls go out without waiting, and the answer to
// each is noted in the events as it comes.
class Client {
public:
    Client() : bus_(*sessionBus, QStringLiteral("client%1").arg(++connections)) {}

    bool attach()
    {
        return replyValue(bus_.callAndWait(QStringLiteral("AddNwClientReference"),
                                           {QVariant::fromValue(bus_.path())}))
            .toBool();
    }
    // On the panel's thread.
    void call(const QString &method, const QVariantList &arguments = {})
    {
        const int n = ++made_[method];
        auto *watcher = new QDBusPendingCallWatcher(bus_.call(method, arguments), &calls_);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_, [this, watcher, method, n] {
            events += QStringLiteral("< %1 %2").arg(method).arg(n);
            replies_[method] += watcher->reply();
            ++answered_;
            watcher->deleteLater();
        });
    }
    int made() const
    {
        int all = 0;
        for (int n : made_)
            all += n;
        return all;
    }
    bool allAnswered() const { return answered_ == made(); }
    QList<QDBusMessage> replies(const QString &method) const { return replies_.value(method); }
    int checkState() { return replyValue(bus_.callAndWait(QStringLiteral("CheckState"))).toInt(); }
    NetworkTestClient &bus() { return bus_; }

private:
    NetworkTestClient bus_;
    QObject calls_;
    QMap<QString, int> made_;
    QMap<QString, QList<QDBusMessage>> replies_;
    int answered_ = 0;
};

// Runs the hands' script from now while the panel serves, then waits until `over` says what it
// set going has ended (at most `limitMs`).
void act(const Script &script, const std::function<bool()> &over, int limitMs)
{
    std::atomic<bool> done = false;
    std::thread hands([&] {
        XHands h(server->display());
        if (h.ok())
            script(h);
        done = true;
    });
    while (!done)
        QTest::qWait(20);
    hands.join();
    if (!QTest::qWaitFor(over, limitMs))
        qWarning("what the hands set going had not ended after %d ms", limitMs);
}

void clickControl(const char *name)
{
    qobject_cast<QAbstractButton *>(controlNamed(QLatin1String(name)))->click();
    untilTheWindowIsFree(20);
}

// The panel back in Local Control with no client attached and no status checks, as the other
// tests start from, whatever a row left.
struct BackToLocal {
    Client &client;
    ~BackToLocal()
    {
        if (!QTest::qWaitFor([this] { return client.allAnswered(); }, 30000))
            qWarning("a client's call was never answered");
        client.bus().callAndWait(QStringLiteral("SetState"));
        clickControl("cmdControl_0");
        rig->setStatusChecks(false);
        QTest::qWait(300);
    }
};

// A setting file whose output window stands 1276 wide from 1, 716 high from 1, on 720p-60.
bool addWindowFile(const QString &name, const QString &inputFormat)
{
    const QString connection = QStringLiteral("window file");
    bool added = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath());
        if (db.open()) {
            QSqlQuery q(db);
            added = q.prepare(QStringLiteral("INSERT INTO saved (Name, password_protect, Input_Format, Output_Format, "
                                             "Mat_OnOff, Mat_xo, Mat_wo, Mat_yo, Mat_ho) "
                                             "VALUES (?, 0, ?, 12, 1, 1, 1276, 1, 716)"));
            q.addBindValue(name);
            q.addBindValue(inputFormat);
            added = added && q.exec();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return added;
}

// Where the operator meets the panel and its client: the window, the client attached, and
// where Local Control stands on the screen (the Tools page, "Comm. Setup").
struct Meeting {
    XRig &r;
    Client &client;
    QRect local;
};

// The client's call under way when the operator clicks is answered, then Local Control's push
// goes out whole, before any call the client made later begins.
void localWhileAClientPolls(const Meeting &m)
{
    XRig &r = m.r;
    Client &client = m.client;
    const QRect &local = m.local;
    // What Local Control sends on its own.
    events.clear();
    {
        const SlowConverter quick(r, 0, 0);
        clickControl("cmdControl_0");
    }
    const QStringList push = linesIn(events, false);
    QVERIFY2(push.contains(QStringLiteral("system.config?")), qPrintable(shown(push)));

    events.clear();
    const SlowConverter slow(r, 3000, 0);
    QTimer polls;
    polls.setInterval(1000);
    QObject::connect(&polls, &QTimer::timeout, [&] { client.call(QStringLiteral("GetDatafromJVane")); });
    client.call(QStringLiteral("GetDatafromJVane"));
    polls.start();
    act(
        [&](XHands &h) {
            h.moveTo(local.center());
            // The second call waits for its status when the operator clicks.
            XHands::pause(3600);
            h.click();
            note(QStringLiteral("Local Control clicked"));
            onPanelThread([&polls] { polls.stop(); });
        },
        [&] { return client.allAnswered(); }, 40000);

    const qsizetype clicked = events.indexOf(QStringLiteral("@ Local Control clicked"));
    QVERIFY2(clicked > 0, qPrintable(shown(events)));
    const int answeredBefore = int(events.mid(0, clicked).filter(QRegularExpression(QStringLiteral("^< "))).size());
    QVERIFY2(answeredBefore >= 1 && client.made() > answeredBefore + 1, qPrintable(shown(events)));
    // After the click: the call under way is answered, then Local Control's push goes out
    // whole, before any later call begins.
    QStringList expected{QStringLiteral("< GetDatafromJVane %1").arg(answeredBefore + 1)};
    for (const QString &line : push)
        expected += QStringLiteral("> ") + line;
    QStringList after;
    for (const QString &e : events.mid(clicked + 1))
        if (!e.startsWith(QLatin1String("@ ")))
            after += e;
    QVERIFY2(after.mid(0, expected.size()) == expected,
             qPrintable(QStringLiteral("expected: %1\nseen: %2").arg(shown(expected), shown(events))));
    QVERIFY(client.allAnswered());
}

// The recall reaches the wire whole, the window as the file has it; the hold skipped its steps
// meanwhile and steps again from the file's window.
void recallDuringAHold(const Meeting &m)
{
    XRig &r = m.r;
    Client &client = m.client;
    clickControl("cmdVidOut_12");
    QVERIFY(addWindowFile(QStringLiteral("Window"), r.w->state().mirror.InFormat));
    showPageOf(controlNamed(QStringLiteral("MatL_1")));
    clickControl("cmdMatReset");
    const QPoint plus = r.on(controlNamed(QStringLiteral("MatL_1")));
    events.clear();
    const SlowConverter quick(r, 0, 0);
    act(
        [&](XHands &h) {
            h.moveTo(plus);
            XHands::pause(250);
            h.press();
            // The recall (about 2 s on a quick converter) comes after the first repeat and
            // ends before the release.
            XHands::pause(350);
            onPanelThread([&client] { client.call(QStringLiteral("SendPresettoJVane"), {QStringLiteral("Window")}); });
            XHands::pause(2650);
            h.release();
            note(QStringLiteral("released"));
        },
        [&] { return client.allAnswered() && !r.w->windowBusy().isBusy(); }, 20000);
    QTest::qWait(500);

    const QList<QDBusMessage> recall = client.replies(QStringLiteral("SendPresettoJVane"));
    QVERIFY2(recall.size() == 1 && recall.first().type() == QDBusMessage::ReplyMessage, qPrintable(shown(events)));
    const QStringList wire = linesIn(events, false);
    const QString seen = shown(wire);
    // The recall's push: from its modules' query to the block that carries the window.
    const qsizetype pushAt = wire.indexOf(QStringLiteral("system.config?"));
    QVERIFY2(pushAt >= 0, qPrintable(seen));
    qsizetype blockAt = -1;
    for (qsizetype i = pushAt; i < wire.size() && blockAt < 0; ++i)
        if (wire[i].contains(QLatin1String("out.w=")))
            blockAt = i;
    QVERIFY2(blockAt >= 0, qPrintable(seen));
    QVERIFY2(wire[blockAt].contains(QLatin1String("out.w=1276;out.xm=1;")), qPrintable(seen));
    // The hold stepped before the recall, and steps again from the file's window: the left
    // edge one in, the width one less, step by step.
    static const QRegularExpression step(QStringLiteral("^Do/\\{out\\.w=(\\d+);out\\.xm=(\\d+);\\}!$"));
    const auto stepsIn = [](const QStringList &lines) {
        QList<std::pair<int, int>> steps;
        for (const QString &line : lines)
            if (const auto match = step.match(line); match.hasMatch())
                steps += {match.captured(1).toInt(), match.captured(2).toInt()};
        return steps;
    };
    QVERIFY2(!stepsIn(wire.mid(0, pushAt)).isEmpty(), qPrintable(seen));
    QVERIFY2(stepsIn(wire.mid(pushAt, blockAt - pushAt)).isEmpty(), qPrintable(seen));
    const auto after = stepsIn(wire.mid(blockAt + 1));
    QVERIFY2(!after.isEmpty(), qPrintable(seen));
    for (int i = 0; i < after.size(); ++i)
        QVERIFY2(after[i] == std::make_pair(1275 - i, 2 + i), qPrintable(seen));
}

// The click made behind the standard change meets its refusal, before the client's call shows
// the Tools page: it never presses what stands there (Local Control), so the client keeps the
// panel.
void callBehindAStandardChange(const Meeting &m)
{
    XRig &r = m.r;
    Client &client = m.client;
    const QRect &local = m.local;
    const QPoint p720 = [&] {
        showPageOf(controlNamed(QStringLiteral("cmdVidOut_12")));
        return r.on(controlNamed(QStringLiteral("cmdVidOut_12")));
    }();
    const QPoint p1080 = r.on(controlNamed(QStringLiteral("cmdVidOut_10")));
    // Where the operator meant 1080i-60, Local Control stands on the page a client's call
    // shows.
    QVERIFY(local.contains(p1080));
    const auto run = [&](bool both) {
        clickControl("cmdVidOut_10");
        showPageOf(controlNamed(QStringLiteral("cmdVidOut_12")));
        QTest::qWait(200);
        events.clear();
        const SlowConverter slow(r, 0, 800);
        act(
            [&, both](XHands &h) {
                h.moveTo(p720);
                XHands::pause(250);
                h.click();
                if (!both)
                    return;
                XHands::pause(200);
                onPanelThread([&client] { client.call(QStringLiteral("GetDatafromJVane")); });
                // At a person's pace: the pointer comes to rest before the click.
                XHands::pause(180);
                h.moveTo(p1080);
                XHands::pause(120);
                h.click();
            },
            [&] { return client.allAnswered() && !r.w->windowBusy().isBusy(); }, 30000);
        untilTheWindowIsFree(20);
        return linesIn(events, false);
    };
    const QStringList alone = run(false);
    const QStringList both = run(true);
    const QString seen = QStringLiteral("alone: %1\nboth: %2").arg(shown(alone), shown(both));
    // The click met the refusal: what went out is what 720p-60 sends alone.
    QVERIFY2(!alone.isEmpty() && both == alone, qPrintable(seen));
    const QList<QDBusMessage> list = client.replies(QStringLiteral("GetDatafromJVane"));
    QVERIFY2(list.size() == 1 && list.first().type() == QDBusMessage::ReplyMessage, qPrintable(seen));
    // The client keeps the panel, and was told nothing else.
    QCOMPARE(client.checkState(), 1);
    QCOMPARE(client.bus().stateChanges, 0);
    QCOMPARE(r.w->CurrentPage(), int(frmJVaneLux::ToolsPage));
}

// Local Control clicked while the switch to Network Control waits for the converter acts after
// the switch, its pause between deliveries included: one mode at the end, and the client told.
void localDuringTheNetworkSwitch(const Meeting &m)
{
    XRig &r = m.r;
    Client &client = m.client;
    const QRect &local = m.local;
    const QPoint network = r.on(controlNamed(QStringLiteral("cmdControl_2")));
    client.bus().answerBusy(1);
    events.clear();
    const SlowConverter slow(r, 1000, 0);
    act(
        [&](XHands &h) {
            h.moveTo(network);
            XHands::pause(250);
            h.click();
            XHands::pause(180);
            h.moveTo(local.center());
            XHands::pause(120);
            h.click();
        },
        [&] { return !r.w->windowBusy().isBusy(); }, 20000);
    QTest::qWait(3000);
    untilTheWindowIsFree(20);

    const PanelState &s = r.w->state();
    const QString seen = QStringLiteral("mode %1, selected %2, last %3, told %4 times, %5 deliveries: %6")
                             .arg(s.ControlMode)
                             .arg(s.SelectedControlMode)
                             .arg(s.LastControlMode)
                             .arg(client.bus().stateChanges)
                             .arg(client.bus().acceptCalls)
                             .arg(shown(events));
    // Network Control ran to its end (the list delivered on the second try), then Local
    // Control: one mode, and the client heard that it lost the panel.
    QVERIFY2(client.bus().acceptCalls == 2 && client.bus().accepted.size() == 1, qPrintable(seen));
    QVERIFY2(s.ControlMode == 0 && s.SelectedControlMode == 0 && s.LastControlMode == 0, qPrintable(seen));
    QVERIFY2(client.bus().stateChanges == 1, qPrintable(seen));
    QCOMPARE(client.checkState(), 0);
}

// One row's actions and what it asserts.
using Turn = void (*)(const Meeting &);

} // namespace

Q_DECLARE_METATYPE(Turn)

void TestXInput::operatorAndClientTakeTurns_data()
{
    QTest::addColumn<Turn>("turn");
    QTest::newRow("Local Control clicked while a client polls GetDatafromJVane each second (status 3 s late)")
        << Turn(localWhileAClientPolls);
    QTest::newRow("left matte \"+\" held 3 s while the client recalls a file (1276 from 1)")
        << Turn(recallDuringAHold);
    QTest::newRow("Video OUT \"720p-60\" (blocks 0.8 s), a GetDatafromJVane, a click where \"1080i-60\" stands")
        << Turn(callBehindAStandardChange);
    QTest::newRow("Network Control (client busy once, status 1 s late), Local Control 0.3 s later")
        << Turn(localDuringTheNetworkSwitch);
}

// The operator's input waits for the work under way, not for the clients' calls made after it,
// and a client's call waits for the operator's work: neither begins inside the other, each acts
// on what its maker saw, and both end in one state the client is told of.
void TestXInput::operatorAndClientTakeTurns()
{
    QFETCH(Turn, turn);
    QVERIFY(panelOnTheBus());
    clickControl("cmdControl_0");
    Client client;
    QVERIFY(client.attach());
    const BackToLocal restored{client};
    QWidget *local = controlNamed(QStringLiteral("cmdControl_0"));
    showPageOf(local);
    turn(Meeting{*rig, client, QRect(local->mapToGlobal(QPoint(0, 0)), local->size())});
}

// A stored value the start-up mends (a pan of 5000) raises a box inside the start-up push; the
// converter would ask for a reset at the first status check. While the box stands (10 s, two
// ticks of the status timer) nothing goes to the converter; once it is answered the start-up
// push ends, and only then does the status check come (once), with the reset it asks for.
void TestXInput::nothingBeginsWhileTheStartUpBoxStands()
{
    // A window of its own, loaded from a stored state of its own; the tests after this one go
    // on with it.
    delete rig;
    rig = nullptr;
    qsizetype atBox = -1;
    qsizetype afterBox = -1;
    QStringList boxTexts;
    std::unique_ptr<SlowConverter> converter;
    auto startUp = std::make_unique<XRig>([&](XRig &r) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stored state"));
            db.setDatabaseName(databasePath());
            if (db.open()) {
                schema::ensurePresetDatabase(db);
                QSqlQuery(db).exec(QStringLiteral("UPDATE INITIAL SET Pani = 5000 WHERE ID = 1"));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("stored state"));
        events.clear();
        // The first check reads status 1 (both its queries): it asks for a reset.
        converter = std::make_unique<SlowConverter>(r, 0, 0, QStringList{QStringLiteral("1"), QStringLiteral("1")});
        r.dialogs.whileNextBox([&] {
            atBox = events.size();
            // The box is left standing while the program serves, as its own loop would.
            QTest::qWait(10000);
            afterBox = events.size();
        });
        r.dialogs.answer(Dialogs::Answer::Ok);
    });
    if (!QTest::qWaitFor([] { return events.contains(QStringLiteral("> reset!")); }, 6000))
        qWarning("no reset within 6 s of the start-up");
    QTest::qWait(500);
    boxTexts = startUp->dialogs.texts();
    const QStringList log = events;
    converter.reset();
    rig = startUp.release();

    QVERIFY2(atBox >= 0 && afterBox >= atBox, qPrintable(shown(log)));
    QVERIFY2(boxTexts.size() == 1 && boxTexts.first().contains(QLatin1String("Pani 5000")),
             qPrintable(boxTexts.join(QLatin1Char('\n'))));
    const QString seen = QStringLiteral("box from %1 to %2: %3").arg(atBox).arg(afterBox).arg(shown(log));
    // Nothing went to the converter while the box stood.
    QVERIFY2(afterBox == atBox, qPrintable(seen));
    // The rest of the start-up push, then the check that fell due meanwhile, then its reset.
    const QStringList wire = linesIn(log);
    const qsizetype block = wire.indexOf(QRegularExpression(QStringLiteral("Do/\\{in\\.aspect=.*")));
    const qsizetype status = wire.indexOf(QStringLiteral("in.status?"));
    const qsizetype reset = wire.indexOf(QStringLiteral("reset!"));
    QVERIFY2(block >= atBox && status > block && reset > status, qPrintable(seen));
}
