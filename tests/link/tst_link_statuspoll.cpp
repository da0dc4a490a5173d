/*
 * Tests of the link's periodic status check and the parts around it, run on LinkRig: a fake
 * converter whose answers come from set values or hooks, a virtual clock advanced in steps, and
 * recording dialogs, window, video and errors. Most tests start the status timer, advance the
 * clock by 4 s, then count the "in.status?" lines the converter received, the boxes shown, the
 * resets asked for, and the window's held and enabled history. Other tests cover the input totals
 * taken from replies, LinkCalls members that fail by name when left unset, the Status On/Off
 * button, and StatusPollPause. StatusPollPause blocks the check for its scope and gives the timer
 * back when the scope ends.
 */
#include "LinkRig.h"

#include "link/StatusPoll.h"
#include "link/StatusPollPause.h"
#include "link/StatusTimer.h"

#include <QSignalSpy>
#include <map>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// Builds a value reply in the converter's form, e.g. st("2") gives "201;in.status=2;".
QString st(const char *status)
{
    return QStringLiteral("201;in.status=%1;").arg(QLatin1String(status));
}

// The converter answers "in.status?" with these replies in turn, then the last one again.
FakeConverter::Hook statusSequence(QStringList replies)
{
    // The position is shared, so every copy of the returned hook moves through the same list. Once
    // past the end, qMin keeps returning the last reply: with {"400", "200", st("3")}, queries 1
    // to 3 get those three replies and query 4 or later gets st("3") again.
    auto next = std::make_shared<int>(0);
    return [replies, next](const QString &line, QString &reply) {
        // Returning false leaves every other line to the converter's own answers.
        if (line != "in.status?")
            return false;
        reply = replies.at(qMin(*next, int(replies.size()) - 1));
        ++*next;
        return true;
    };
}

const QString SyncLossText = QStringLiteral("Message: Sync loss check input Video code:  0    \r\n\r\n Do you want to retry?");

} // namespace

class TestStatusPoll : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unfilledCallsFailByName_data();
    void unfilledCallsFailByName();
    void queriesUntilAValueReply_data();
    void queriesUntilAValueReply();
    void replyOfAnEarlierExchangeDoesNotCount();
    void statusValues_data();
    void statusValues();
    void resetRunsAfterTheStatusExchange();
    void syncLossAskedAgainUntilNormal();
    void syncLossAnswers_data();
    void syncLossAnswers();
    void syncLossLoopEndsWhenTheOperatorIsNoLongerAsked_data();
    void syncLossLoopEndsWhenTheOperatorIsNoLongerAsked();
    void syncLossLoopEndsWhenNoStatusCanCome_data();
    void syncLossLoopEndsWhenNoStatusCanCome();
    void inputTotals_data();
    void inputTotals();
    void unusableTotalIsNamedAndKept_data();
    void unusableTotalIsNamedAndKept();
    void unusableStatusReportedOnce();
    void invalidStatusReplyBoxShownOnce_data();
    void invalidStatusReplyBoxShownOnce();
    void nothingSentWhileBlockedOrClosed_data();
    void nothingSentWhileBlockedOrClosed();
    void busyCheckDoesNothing();
    void statusCheckWaitsForABusyExchange();
    void statusButtonTogglesPolling();
    void pauseGivesThePollBack_data();
    void pauseGivesThePollBack();
};

void TestStatusPoll::unfilledCallsFailByName_data()
{
    QTest::addColumn<QString>("call");
    for (const char *call : {"SetJvane", "cmdReset_Click", "Save_Screen", "liftNetworkLockOut", "setFlashUpgradeEnabled"})
        QTest::newRow(call) << QString::fromLatin1(call);
}

// A call into the window that the window never filled in is a wiring fault: it says which,
// instead of doing nothing (a push that never happens, a screen state never stored).
void TestStatusPoll::unfilledCallsFailByName()
{
    QFETCH(QString, call);
    LinkCalls calls;
    // Each entry calls one member of a LinkCalls that was default-built and never filled in.
    const std::map<QString, std::function<void()>> run{
        {"SetJvane", [&] { calls.SetJvane(); }},
        {"cmdReset_Click", [&] { calls.cmdReset_Click(1); }},
        {"Save_Screen", [&] { calls.Save_Screen(); }},
        {"liftNetworkLockOut", [&] { calls.liftNetworkLockOut(); }},
        {"setFlashUpgradeEnabled", [&] { calls.setFlashUpgradeEnabled(true); }},
    };
    try {
        run.at(call)();
        // Reached only when the call returned instead of raising.
        QFAIL("the call did nothing");
    } catch (const AppError &e) {
        QCOMPARE(e.description(), call + QStringLiteral(" is not connected"));
    }
}

void TestStatusPoll::queriesUntilAValueReply_data()
{
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("queries");
    // queries is how many "in.status?" lines go out in the 4 s. A reply without a value ("400",
    // "200") brings another query, and the count stops at four even when a value never comes.
    QTest::newRow("value at once") << QStringList{st("2")} << 2;
    QTest::newRow("value at the third") << QStringList{"400", "200", st("3")} << 4;
    QTest::newRow("value at the fourth") << QStringList{"400", "400", "400", st("3")} << 4;
    QTest::newRow("never a value") << QStringList{"400"} << 4;
}

void TestStatusPoll::queriesUntilAValueReply()
{
    QFETCH(QStringList, states);
    QFETCH(int, queries);
    LinkRig rig;
    rig.converter.setHook(statusSequence(states));
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    QCOMPARE(countOf(rig.converter.received(), "in.status?"), queries);
    QVERIFY(rig.dialogs.boxes().isEmpty());
    // The check holds the operator's input for after it; it never refuses it.
    QCOMPARE(rig.window.heldHistory, (QList<bool>{true, false}));
    QVERIFY(rig.window.enabledHistory.isEmpty());
    // Afterwards the timer runs on and the busy flag is cleared, whatever the replies were.
    QVERIFY(rig.link.statusTimer().isActive());
    QCOMPARE(rig.state.StatusCheckBusy, false);
    QCOMPARE(rig.state.RestoreStatusColor, 1);
}

void TestStatusPoll::replyOfAnEarlierExchangeDoesNotCount()
{
    LinkRig rig;
    // No reply is awaited, so no query brings one; the "201" of an earlier exchange must not
    // make the poll act as if one had come.
    rig.converter.setValue("in.status", "0");
    // A valid value reply from an earlier exchange remains the last reply the link has seen.
    const ExchangeResult earlier = rig.send("in.format?");
    QVERIFY(earlier && earlier->isValue());
    // Cleared so that only the poll's own queries are counted.
    rig.converter.clearReceived();
    rig.state.AwaitReplies = 0;
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    // Four queries, as in the row where no value ever comes, so the earlier "201" was not taken as
    // an answer.
    QCOMPARE(countOf(rig.converter.received(), "in.status?"), 4);
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

void TestStatusPoll::statusValues_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<int>("resets");
    // One reset for status 1 in either format, and for 5 only when InFormat is "20" (not "12"). No
    // reset for 3, 63 or 2.
    QTest::newRow("1") << "1" << "0" << 1;
    QTest::newRow("1 on RGB") << "1" << "20" << 1;
    QTest::newRow("5 on RGB") << "5" << "20" << 1;
    QTest::newRow("5 on HD") << "5" << "12" << 0;
    QTest::newRow("3") << "3" << "20" << 0;
    QTest::newRow("63") << "63" << "0" << 0;
    QTest::newRow("2") << "2" << "0" << 0;
}

void TestStatusPoll::statusValues()
{
    QFETCH(QString, status);
    QFETCH(QString, inFormat);
    QFETCH(int, resets);
    LinkRig rig;
    rig.state.mirror.InFormat = inFormat;
    rig.converter.setValue("in.status", status);
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    // QList<int>(resets, 1) holds `resets` ones: an empty list for 0, {1} for 1.
    QCOMPARE(rig.video.resets, QList<int>(resets, 1));
    // What the operator did during the check is not replayed on the settings the reset replaces.
    QCOMPARE(rig.window.heldDrops, resets);
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QVERIFY(rig.errors.errors.isEmpty());
}

void TestStatusPoll::resetRunsAfterTheStatusExchange()
{
    LinkRig rig;
    rig.converter.setValue("in.status", "1");
    QList<bool> checkRunning;
    // Records whether the status check was still marked busy at the moment the reset ran.
    rig.video.onReset = [&] { checkRunning += rig.state.StatusCheckBusy; };
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    // Asked for by the status reply, run once the status check has ended, not inside it.
    QCOMPARE(rig.video.resets, QList<int>{1});
    QCOMPARE(checkRunning, QList<bool>{false});
}

void TestStatusPoll::syncLossAskedAgainUntilNormal()
{
    LinkRig rig;
    rig.converter.setHook(statusSequence({st("0"), st("0"), st("0"), st("2"), st("7")}));
    QSignalSpy text(&rig.link.display(), &LinkDisplay::statusText);
    QSignalSpy tip(&rig.link.display(), &LinkDisplay::statusToolTip);
    // Each sync-loss box takes one queued answer. Two boxes are expected, so two Yes answers are
    // queued.
    rig.dialogs.answer(Dialogs::Answer::Yes);
    rig.dialogs.answer(Dialogs::Answer::Yes);
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    // Unchecked query, checked query (0: box, Yes), again (0: box, Yes), again (2), again (7: normal).
    QCOMPARE(countOf(rig.converter.received(), "in.status?"), 5);
    QCOMPARE(rig.dialogs.boxes().size(), 2);
    const Dialogs::Box box = rig.dialogs.boxes().at(0);
    QCOMPARE(box.title, "WJVANE Input Video Problem!");
    QCOMPARE(box.text, SyncLossText);
    QCOMPARE(box.buttons, Dialogs::Buttons::YesNoCancel);
    QCOMPARE(box.icon, Dialogs::Icon::None);
    // The status line carries the message text without the video code part.
    QVERIFY(text.contains(QVariantList{"Message: Sync loss check input Video"}));
    QCOMPARE(tip.size(), 2);
    QCOMPARE(rig.state.SyncLossAnswer, 0);
    QVERIFY(rig.link.statusTimer().isActive());
    QCOMPARE(rig.window.windowEnabled, true);
}

void TestStatusPoll::syncLossAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(Dialogs::Answer::No);
    QTest::newRow("Cancel") << int(Dialogs::Answer::Cancel);
}

void TestStatusPoll::syncLossAnswers()
{
    QFETCH(int, answer);
    LinkRig rig;
    rig.converter.setValue("in.status", "0");
    // The answer travels through the data table as an int and is cast back here.
    rig.dialogs.answer(Dialogs::Answer(answer));
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    // The check ends after the one box; the next one comes with the next tick.
    QCOMPARE(countOf(rig.converter.received(), "in.status?"), 2);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.state.SyncLossAnswer, 0);
    QVERIFY(rig.link.statusTimer().isActive());
    QCOMPARE(rig.window.windowEnabled, true);
    QVERIFY(rig.video.resets.isEmpty());
}

void TestStatusPoll::syncLossLoopEndsWhenTheOperatorIsNoLongerAsked_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<int>("resets");
    QTest::newRow("a status the panel does not act on") << "2" << "0" << 0;
    QTest::newRow("a status that resets the converter") << "1" << "0" << 3;
    QTest::newRow("RGB input that resets the converter") << "5" << "20" << 3;
}

void TestStatusPoll::syncLossLoopEndsWhenTheOperatorIsNoLongerAsked()
{
    QFETCH(QString, status);
    QFETCH(QString, inFormat);
    QFETCH(int, resets);
    LinkRig rig;
    rig.state.mirror.InFormat = inFormat;
    // Sync lost, the operator has it checked again; from then on the converter keeps reporting
    // a state that asks nobody anything (a bound keeps a broken check from running the test
    // for ever).
    auto queries = std::make_shared<int>(0);
    // Queries 1 and 2 answer status 0, which shows the box that the queued Yes answers. Queries 3
    // to 199 answer the row's status, and query 200 or later answers "3". For the "1" row, queries
    // 3, 4 and 5 each ask for a reset, giving three.
    rig.converter.setHook([queries, status](const QString &line, QString &reply) {
        if (line != "in.status?")
            return false;
        ++*queries;
        reply = QStringLiteral("201;in.status=%1;").arg(*queries <= 2 ? QStringLiteral("0")
                                                         : *queries < 200 ? status : QStringLiteral("3"));
        return true;
    });
    rig.dialogs.answer(Dialogs::Answer::Yes);
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    // The window is not held disabled while the converter is asked again and again: after a
    // few such answers the check ends, and the next tick looks again.
    QCOMPARE(*queries, 2 + 3);
    QCOMPARE(rig.video.resets, QList<int>(resets, 1));
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.state.SyncLossAnswer, 0);
    QCOMPARE(rig.state.StatusCheckBusy, false);
    QCOMPARE(rig.window.windowEnabled, true);
    QVERIFY(rig.link.statusTimer().isActive());
}

void TestStatusPoll::syncLossLoopEndsWhenNoStatusCanCome_data()
{
    QTest::addColumn<QString>("afterYes");
    QTest::newRow("converter answers without a status") << "200";
    QTest::newRow("converter falls silent, operator goes on without it") << "";
    QTest::newRow("another exchange holds the link") << "busy";
}

void TestStatusPoll::syncLossLoopEndsWhenNoStatusCanCome()
{
    QFETCH(QString, afterYes);
    LinkRig rig;
    auto queries = std::make_shared<int>(0);
    // The first two queries bring sync loss. From the third on, the row's reply is used: "200" has
    // no value, and "" leaves the converter silent. The "busy" text is never sent, because no
    // third query goes out in that row.
    rig.converter.setHook([queries, afterYes](const QString &line, QString &reply) {
        if (line != "in.status?")
            return false;
        reply = ++*queries <= 2 ? QStringLiteral("201;in.status=0;") : afterYes;
        return true;
    });
    const bool busy = afterYes == QLatin1String("busy");
    if (busy) // an exchange started while the box is up is still running when it closes
        rig.dialogs.whileNextBox([&] { rig.state.CommandBusy = true; });
    rig.dialogs.answer(Dialogs::Answer::Yes); // sync loss: check again
    if (afterYes.isEmpty())
        rig.dialogs.answer(Dialogs::Answer::No); // time-out: go on without the converter
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    // With CommandBusy set while the box was up, the check sends no third query after the Yes. In
    // the other rows the third query goes out and its reply ends the loop.
    QCOMPARE(*queries, busy ? 2 : 3);
    QCOMPARE(rig.state.SyncLossAnswer, 0);
    QCOMPARE(rig.state.StatusCheckBusy, false);
    QCOMPARE(rig.window.windowEnabled, true);
    if (afterYes.isEmpty())
        QCOMPARE(rig.state.ControlMode, 1);
}

void TestStatusPoll::inputTotals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("rounded");
    QTest::newRow("toth") << "in.toth" << "2200" << 2200.0 << 2200;
    QTest::newRow("totv") << "in.totv" << "1125" << 1125.0 << 1125;
    // The total keeps its fraction, while its integer mirror rounds half to even: 1344.5 becomes
    // 1344 and 1343.5 becomes 1344.
    QTest::newRow("half to even down") << "in.toth" << "1344.5" << 1344.5 << 1344;
    QTest::newRow("half to even up") << "in.totv" << "1343.5" << 1343.5 << 1344;
}

void TestStatusPoll::inputTotals()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(double, total);
    QFETCH(int, rounded);
    LinkRig rig;
    rig.converter.setValue(name, value);

    QVERIFY(rig.send(name + "?", 0.1, 1));

    const bool horizontal = name == "in.toth";
    QCOMPARE(horizontal ? rig.state.InTotalH : rig.state.InTotalV, total);
    QCOMPARE(horizontal ? rig.state.mirror.InTotalHInt : rig.state.mirror.InTotalVInt, rounded);
    // The other total's integer mirror stays at its initial 0, so only the named total changes.
    QCOMPARE(horizontal ? rig.state.mirror.InTotalVInt : rig.state.mirror.InTotalHInt, 0);
}

void TestStatusPoll::unusableTotalIsNamedAndKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");  // noted for the box of the operation that asked
    QTest::newRow("beyond 16 bits")
        << "in.toth" << "40000"
        << R"(The converter's total of samples per line "40000" lies outside 0 to 32767: the total last reported, 1344, is kept.)";
    QTest::newRow("just beyond, once rounded")
        << "in.totv" << "32767.5"
        << R"(The converter's total of lines "32767.5" lies outside 0 to 32767: the total last reported, 806, is kept.)";
    QTest::newRow("negative")
        << "in.totv" << "-2"
        << R"(The converter's total of lines "-2" lies outside 0 to 32767: the total last reported, 806, is kept.)";
    QTest::newRow("not a number")
        << "in.toth" << "12a4"
        << R"(The converter's total of samples per line "12a4" is not a number: the total last reported, 1344, is kept.)";
    QTest::newRow("nothing counted")
        << "in.totv" << "0"
        << R"(The converter's total of lines "0" counts nothing: the total last reported, 806, is kept.)";
}

void TestStatusPoll::unusableTotalIsNamedAndKept()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, line);
    LinkRig rig;
    // The totals in force, from an earlier answer.
    rig.state.InTotalH = 1344;
    rig.state.mirror.InTotalHInt = 1344;
    rig.state.InTotalV = 806;
    rig.state.mirror.InTotalVInt = 806;
    // setAnswer gives the exact reply text, so values that are not numbers still reach the parser
    // unchanged.
    rig.converter.setAnswer(name + "?", "201;" + name + "=" + value + ";");

    const ExchangeResult answer = rig.send(name + "?", 0.1, 1);

    QVERIFY(answer);
    // The exchange itself succeeds and returns the raw value. The problem is only noted in
    // state.mended, with no error and no box.
    QCOMPARE(answer->value.toString(), value);
    QVERIFY(rig.errors.errors.isEmpty());
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QCOMPARE(rig.state.mended.lines(), QStringList{line});
    // Both totals stay as last reported.
    QCOMPARE(QList<double>({rig.state.InTotalH, rig.state.InTotalV}), QList<double>({1344, 806}));
    QCOMPARE(QList<int>({rig.state.mirror.InTotalHInt, rig.state.mirror.InTotalVInt}), QList<int>({1344, 806}));
}

void TestStatusPoll::unusableStatusReportedOnce()
{
    LinkRig rig;
    rig.converter.setValue("in.status", "99999");
    rig.link.statusTimer().start();

    // Three 4 s steps bring six queries, yet the unusable value is recorded as an error once.
    rig.clock.advance(4.0);
    rig.clock.advance(4.0);
    rig.clock.advance(4.0);

    QCOMPARE(countOf(rig.converter.received(), "in.status?"), 6);
    QCOMPARE(rig.errors.errors.size(), 1);
    QCOMPARE(rig.errors.errors.at(0).number(), errc::Overflow);
    QVERIFY(rig.link.statusTimer().isActive());
    QCOMPARE(rig.state.StatusCheckBusy, false);
    QCOMPARE(rig.window.windowEnabled, true);

    // Once the status is usable again, a new fault is reported again.
    rig.converter.setValue("in.status", "3");
    rig.clock.advance(4.0);
    rig.converter.setValue("in.status", "abc");
    rig.clock.advance(4.0);
    QCOMPARE(rig.errors.errors.size(), 2);
    QCOMPARE(rig.errors.errors.at(1).number(), errc::InvalidArgument);
}

void TestStatusPoll::invalidStatusReplyBoxShownOnce_data()
{
    QTest::addColumn<QString>("bad");
    QTest::newRow("error code") << "420";
    QTest::newRow("empty line") << "";
}

void TestStatusPoll::invalidStatusReplyBoxShownOnce()
{
    QFETCH(QString, bad);
    LinkRig rig;
    // Each check: a value to the first query, then the converter's answer to the checked one.
    bool healthy = false;
    auto count = std::make_shared<int>(0);
    // Within each pair of queries, the first always gets status 2 and the second gets the row's
    // bad reply unless healthy is set. For the empty row, a bare CRLF is injected so that an empty
    // line arrives instead of silence.
    rig.converter.setHook([&, count](const QString &line, QString &reply) {
        if (line != "in.status?")
            return false;
        // The counter starts at 0, so queries 0, 2 and 4 are the first of each pair, and 1, 3 and
        // 5 are the ones checked.
        const bool first = (*count)++ % 2 == 0;
        reply = first || healthy ? QStringLiteral("201;in.status=2;") : bad;
        if (reply.isEmpty())
            rig.port.inject("\r\n");
        return true;
    });
    // One Ok is queued for the single box expected over the three steps.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);
    rig.clock.advance(4.0);
    rig.clock.advance(4.0);
    QCOMPARE(*count, 6);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(rig.dialogs.boxes().at(0).text.startsWith("Received value from the unit is not valid!"));

    // Once the converter answers properly again, a new fault is shown again.
    healthy = true;
    // One healthy check re-arms the box. The next bad reply shows a second box, which takes the
    // newly queued Ok.
    rig.clock.advance(4.0);
    healthy = false;
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.clock.advance(4.0);
    QCOMPARE(rig.dialogs.boxes().size(), 2);
}

void TestStatusPoll::nothingSentWhileBlockedOrClosed_data()
{
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("open");
    QTest::newRow("blocked") << true << true;
    QTest::newRow("port closed") << false << false;
}

void TestStatusPoll::nothingSentWhileBlockedOrClosed()
{
    QFETCH(bool, blocked);
    QFETCH(bool, open);
    LinkRig rig;
    rig.state.StatusCheckBlocked = blocked ? 1 : 0;
    if (!open)
        rig.port.setPortOpen(false);
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    // Nothing is written, yet the timer keeps running and the window is held and released once, so
    // the check began and stopped before sending anything.
    QVERIFY(rig.port.writes().isEmpty());
    QVERIFY(rig.link.statusTimer().isActive());
    QCOMPARE(rig.window.heldHistory, (QList<bool>{true, false}));
}

void TestStatusPoll::busyCheckDoesNothing()
{
    LinkRig rig;
    rig.state.StatusCheckBusy = true; // internal test patterns on
    rig.link.statusTimer().start();

    rig.clock.advance(4.0);

    QVERIFY(rig.port.writes().isEmpty());
    // No hold at all: a busy check returns before it touches the window.
    QVERIFY(rig.window.heldHistory.isEmpty());
    QCOMPARE(rig.state.StatusCheckBusy, true);
}

void TestStatusPoll::statusCheckWaitsForABusyExchange()
{
    LinkRig rig;
    // During a long exchange ("reset!" waits 5 s) Local Control is chosen again, which lifts the
    // status block and starts the timer, so the check falls due while the exchange is in progress.
    ClockTimer *operatorClicks = rig.clock.createTimer(this);
    operatorClicks->setInterval(50);
    connect(operatorClicks, &ClockTimer::timeout, this, [&] {
        operatorClicks->stop();
        rig.link.cmdControl_Click(0);
    });
    // Returning false lets the converter answer "reset!" itself, with "200".
    rig.converter.setHook([&](const QString &line, QString &) {
        if (line == "reset!")
            operatorClicks->start();
        return false;
    });

    const ExchangeResult reset = rig.send("reset!", 5.0);

    // Nothing of the check began inside the exchange, which got its own reply and ended as usual.
    QVERIFY(reset);
    QVERIFY(rig.window.heldHistory.isEmpty());
    // Only "reset!" reached the converter while the exchange ran.
    QCOMPARE(rig.converter.received(), QStringList{"reset!"});
    QCOMPARE(reset->code, "200");
    QCOMPARE(rig.state.CommandBusy, false);
    QCOMPARE(rig.state.StatusCheckBlocked, 0);

    // Once the panel is free the check that fell due runs, once.
    rig.clock.advance(0.01);
    QCOMPARE(rig.window.heldHistory, (QList<bool>{true, false}));
    QCOMPARE(rig.converter.received().value(1), QStringLiteral("in.status?"));
    QCOMPARE(rig.state.StatusCheckBusy, false);
    QVERIFY(rig.link.statusTimer().isActive());
}

void TestStatusPoll::statusButtonTogglesPolling()
{
    LinkRig rig;
    StatusTimer &timer = rig.link.statusTimer();
    QSignalSpy caption(&rig.link.display(), &LinkDisplay::statusCaptionChanged);
    QSignalSpy lamp(&rig.link.display(), &LinkDisplay::statusLampChanged);
    QCOMPARE(timer.caption(), "Status On");
    QVERIFY(!timer.isActive()); // disabled until the first exchange ends

    // The first click switches polling off. An exchange that ends afterwards leaves the timer
    // stopped, while the second click starts it at once.
    rig.link.cmdTimer7OnOff_Click();
    QCOMPARE(timer.caption(), "Status Off");
    QVERIFY(!timer.isActive());
    QVERIFY(rig.send("out.format=12;"));
    QVERIFY(!timer.isActive());

    rig.link.cmdTimer7OnOff_Click();
    QCOMPARE(timer.caption(), "Status On");
    QVERIFY(timer.isActive());
    QCOMPARE(caption.size(), 2);
    QCOMPARE(caption.at(0).at(0).toString(), "Status Off");
    QCOMPARE(caption.at(1).at(0).toString(), "Status On");
    QCOMPARE(lamp.at(0).at(0).toString(), "&H0000FF");
    QCOMPARE(lamp.at(1).at(0).toString(), "&H00FF00");
}

void TestStatusPoll::pauseGivesThePollBack_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("blockedBefore");
    QTest::addColumn<bool>("switchedOffMeanwhile");
    QTest::addColumn<bool>("resumeNever");
    QTest::addColumn<bool>("runningAfter");
    // runningAfter is true only when the timer ran before, polling was not switched off during the
    // pause, and the pause uses Resume::IfRunning.
    QTest::newRow("running") << true << 0 << false << false << true;
    QTest::newRow("stopped stays stopped") << false << 0 << false << false << false;
    QTest::newRow("outer block kept") << true << 1 << false << false << true;
    QTest::newRow("polling switched off meanwhile") << true << 0 << true << false << false;
    QTest::newRow("holder restarts it itself") << true << 0 << false << true << false;
}

// While paused no status query goes out, even when the poll's tick comes; afterwards the block
// is what it was and the timer runs as it did, unless polling was switched off meanwhile.
void TestStatusPoll::pauseGivesThePollBack()
{
    QFETCH(bool, running);
    QFETCH(int, blockedBefore);
    QFETCH(bool, switchedOffMeanwhile);
    QFETCH(bool, resumeNever);
    QFETCH(bool, runningAfter);
    LinkRig rig;
    StatusTimer &timer = rig.link.statusTimer();
    if (running)
        timer.start();
    // The block is set after the timer is started, so the pause sees both as the row gives them.
    rig.state.StatusCheckBlocked = blockedBefore;
    {
        // For its lifetime the pause sets the block to 1 and stops the timer. When it ends it
        // restores the earlier block value, and it restarts the timer only under
        // Resume::IfRunning.
        StatusPollPause pause(rig.state, timer,
                              resumeNever ? StatusPollPause::Resume::Never : StatusPollPause::Resume::IfRunning);
        QCOMPARE(rig.state.StatusCheckBlocked, 1);
        QVERIFY(!timer.isActive());
        // 10 s of virtual time pass while paused, and no line reaches the converter.
        rig.clock.advance(10);
        QVERIFY(rig.converter.received().isEmpty());
        if (switchedOffMeanwhile)
            timer.cmdTimer7OnOff_Click();
    }
    QCOMPARE(rig.state.StatusCheckBlocked, blockedBefore);
    QCOMPARE(timer.isActive(), runningAfter);
}

QTEST_GUILESS_MAIN(TestStatusPoll)
#include "tst_link_statuspoll.moc"
