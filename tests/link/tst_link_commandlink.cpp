/*
 * Tests the command exchange of the link on a LinkRig, which bundles a fake converter, port,
 * clock, dialogs and panel state. Each test sets up the converter's behaviour and queues dialog
 * answers, sends a command, and then checks three things: what was written to the port, what the
 * exchange returned, and the shared state left behind. CommandBusy, StatusCheckBlocked and the
 * status timer are checked after every kind of ending, because later exchanges and status polls
 * depend on them being restored. Time comes from the rig's clock, so elapsed time is compared
 * against the caller's delay plus 0.02 s poll steps.
 */
#include "LinkRig.h"

#include "common/Numbers.h"
#include "link/CommandLink.h"
#include "link/StatusTimer.h"
#include "support/BoxTexts.h"

#include <QSignalSpy>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// The converter stays silent for the first `silentTimes` copies of a command, then answers.
FakeConverter::Hook silentFor(int silentTimes)
{
    // The count lives in a shared int because the returned lambda is not mutable and cannot change
    // a captured int, and every copy of the hook must step the same counter.
    auto seen = std::make_shared<int>(0);
    return [seen, silentTimes](const QString &, QString &reply) {
        // Post-increment: with silentTimes 2, calls 0 and 1 clear the reply and return true, so
        // nothing is answered. Call 2 returns false, and the converter gives its own answer.
        if ((*seen)++ < silentTimes) {
            reply.clear();
            return true;
        }
        return false;
    };
}

} // namespace

// Each slot with a _data twin runs once per row added there, and reads the row with QFETCH.
class TestCommandLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frameOnTheWire_data();
    void frameOnTheWire();
    void gateByControlMode_data();
    void gateByControlMode();
    void statusTimerPausedForTheExchange_data();
    void statusTimerPausedForTheExchange();
    void exchangeEndsTheSameWayOnErrors();
    void silentConverterTimesOutAfterTheLastStep();
    void timeoutYesWritesTheCommandAgain();
    void timeoutNoGoesOnInRemoteControl();
    void timeoutCancelStoresTheScreenAndEnds();
    void timeoutDuringNetworkListRequest();
    void parseValueReply_data();
    void parseValueReply();
    void checkedValueReplyActsOnIt();
    void replySplitOverReadsIsJoined_data();
    void replySplitOverReadsIsJoined();
    void invalidReplyBox_data();
    void invalidReplyBox();
    void endlessReplyIsCutOff();
    void checkedByCallerHandsBackUnusableReplies_data();
    void checkedByCallerHandsBackUnusableReplies();
    void staleTailIsNotTakenForTheReply();
    void earlierFragmentAndTheReply_data();
    void earlierFragmentAndTheReply();
    void nestedExchangeKeepsItsOwnReply();
    void nestedExchangeWaitsForTheLine_data();
    void nestedExchangeWaitsForTheLine();
    void exchangeReturnsItsOwnAnswer_data();
    void exchangeReturnsItsOwnAnswer();
};

// Covers the four kinds of command the link writes: a query, a setting, a block of settings and an
// action. The reply column is the fake converter's stock answer to each.
void TestCommandLink::frameOnTheWire_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    QTest::newRow("query") << "in.format?" << "201;in.format=0;";
    QTest::newRow("setting") << "out.format=12;" << "200";
    QTest::newRow("block") << "Do/{in.aspect=1.33333;out.aspect=1.77778;}!" << "200";
    QTest::newRow("action") << "save/0!" << "200";
}

void TestCommandLink::frameOnTheWire()
{
    QFETCH(QString, command);
    QFETCH(QString, reply);
    LinkRig rig;
    QSignalSpy shown(&rig.link.display(), &LinkDisplay::statusText);
    const double start = rig.clock.now();

    const ExchangeResult answer = rig.send(command);

    QVERIFY(answer);
    // The link appends CR LF on the wire, and the converter sees the command without it. The list
    // has one entry, so the command was written once.
    QCOMPARE(rig.port.writes(), QStringList{command + "\r\n"});
    QCOMPARE(rig.converter.received(), QStringList{command});
    QCOMPARE(answer->message, reply);
    // The code is the first three characters of the reply: "201;in.format=0;" gives "201", and
    // "200" gives "200".
    QCOMPARE(answer->code, reply.left(3));
    // Exactly one status text is emitted per exchange, prefixed with "Message: ".
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), "Message: " + reply);
    // A prompt converter costs the caller's delay and no poll step more.
    QVERIFY(qAbs(rig.clock.now() - start - 0.1) < 1e-9);
    QCOMPARE(rig.state.CommandBusy, false);
}

// Mode 0 (local) always sends. Mode 1 (remote) never sends, even with the network flag set. Mode 2
// sends only while NetworkModeActive is true.
void TestCommandLink::gateByControlMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("networkActive");
    QTest::addColumn<bool>("sent");
    QTest::newRow("local") << 0 << false << true;
    QTest::newRow("remote") << 1 << false << false;
    QTest::newRow("remote, network flag set") << 1 << true << false;
    QTest::newRow("network, inactive") << 2 << false << false;
    QTest::newRow("network, active") << 2 << true << true;
}

void TestCommandLink::gateByControlMode()
{
    QFETCH(int, mode);
    QFETCH(bool, networkActive);
    QFETCH(bool, sent);
    LinkRig rig;
    rig.state.ControlMode = mode;
    rig.state.NetworkModeActive = networkActive;
    // Cleared beforehand so the refused rows can prove the gate returns before the exchange sets
    // the block.
    rig.state.StatusCheckBlocked = 0;

    // The arguments after the command are the delay in seconds and the check level. With check 1,
    // a value reply is cut into name and value.
    const ExchangeResult answer = rig.send("in.format?", 0.1, 1);

    QCOMPARE(answer.has_value(), sent);
    QCOMPARE(rig.port.writes().size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(answer->value.toString(), "0");
    } else {
        // A refused send shows nothing to the operator, so told stays false and the caller is free
        // to report it.
        QCOMPARE(answer.told, false);
        QCOMPARE(rig.state.StatusCheckBlocked, 0);
        // No clock wait at all: the gate returns before the caller's delay is spent.
        QCOMPARE(rig.clock.waits(), 0);
    }
}

void TestCommandLink::statusTimerPausedForTheExchange_data()
{
    QTest::addColumn<bool>("statusOn");
    QTest::newRow("Status On") << true;
    QTest::newRow("Status Off") << false;
}

// The hook runs while the command is on the line, so it records the timer and the flags as they
// are in the middle of the exchange.
void TestCommandLink::statusTimerPausedForTheExchange()
{
    QFETCH(bool, statusOn);
    LinkRig rig;
    StatusTimer &timer = rig.link.statusTimer();
    // Clicking the status button turns polling off. start() then runs the timer anyway, so this
    // row shows the exchange follows the button's choice and not whether the timer happened to be
    // running.
    if (!statusOn)
        timer.cmdTimer7OnOff_Click();
    timer.start();
    bool activeDuring = true;
    int blockedDuring = 0;
    bool busyDuring = false;
    rig.converter.setHook([&](const QString &, QString &) {
        activeDuring = timer.isActive();
        blockedDuring = rig.state.StatusCheckBlocked;
        busyDuring = rig.state.CommandBusy;
        return false;
    });

    QVERIFY(rig.send("in.format?"));

    // During the exchange the poll is paused, the check is blocked and the link is busy.
    QCOMPARE(activeDuring, false);
    QCOMPARE(blockedDuring, 1);
    QCOMPARE(busyDuring, true);
    // Afterwards the timer runs again only in the Status On row, and both flags are back to 0.
    QCOMPARE(timer.isActive(), statusOn);
    QCOMPARE(rig.state.StatusCheckBlocked, 0);
    QCOMPARE(rig.state.CommandBusy, false);
}

void TestCommandLink::exchangeEndsTheSameWayOnErrors()
{
    LinkRig rig;
    QSignalSpy colour(&rig.link.display(), &LinkDisplay::fileNameColorRestored);
    // With this set, each exchange ending emits fileNameColorRestored. The two failed sends below
    // therefore give two signals.
    rig.state.RestoreStatusColor = 1;

    // The port closed under the link: the error reaches the caller, the link is not left blocked.
    rig.port.setPortOpen(false);
    try {
        rig.send("in.format?");
        QFAIL("a closed port must raise");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), errc::PortNotOpen);
    }
    QCOMPARE(rig.state.StatusCheckBlocked, 0);
    QCOMPARE(rig.state.CommandBusy, false);
    QVERIFY(rig.link.statusTimer().isActive());

    // A value reply that cannot be cut.
    rig.port.setPortOpen(true);
    // "abc" does not end in a digit, so cutting the value with check 1 raises InvalidArgument from
    // inside the exchange.
    rig.converter.setAnswer("in.format?", "201;in.format=abc;");
    try {
        rig.send("in.format?", 0.1, 1);
        QFAIL("an unsplittable value reply must raise");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), errc::InvalidArgument);
    }
    QCOMPARE(rig.state.StatusCheckBlocked, 0);
    QCOMPARE(rig.state.CommandBusy, false);
    QVERIFY(rig.link.statusTimer().isActive());
    // One colour signal per ending, even though both endings were errors.
    QCOMPARE(colour.size(), 2);
    QCOMPARE(colour.at(1).at(0).toString(), "&Hffff");
}

// No reply ever comes, and the operator answers No to the time-out box.
void TestCommandLink::silentConverterTimesOutAfterTheLastStep()
{
    LinkRig rig;
    rig.converter.setSilent(true);
    rig.dialogs.answer(Dialogs::Answer::No);
    const double start = rig.clock.now();

    QVERIFY(!rig.send("in.format?"));

    // One box only: the time-out asks once and does not repeat after No.
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const Dialogs::Box box = rig.dialogs.boxes().at(0);
    QCOMPARE(box.title, "WJVANE Communication problem!");
    QCOMPARE(box.text, TimeoutBoxText);
    // The box text has seven lines separated by CR LF.
    QCOMPARE(box.text.split("\r\n").size(), 7);
    QCOMPARE(box.buttons, Dialogs::Buttons::YesNoCancel);
    QCOMPARE(box.icon, Dialogs::Icon::None);
    // The delay, then 251 steps of 0.02 s (the 250th leaves the double sum just below 5.0).
    QVERIFY2(qAbs(rig.clock.now() - start - (0.1 + 251 * 0.02)) < 1e-6,
             qPrintable(QString::number(rig.clock.now() - start, 'f', 6)));
}

// silentFor(2) leaves the first two writes unanswered. Each Yes on the time-out box writes the
// command again, and the third write is answered.
void TestCommandLink::timeoutYesWritesTheCommandAgain()
{
    LinkRig rig;
    rig.converter.setHook(silentFor(2));
    rig.dialogs.answer(Dialogs::Answer::Yes);
    rig.dialogs.answer(Dialogs::Answer::Yes);

    const ExchangeResult answer = rig.send("in.format?", 0.1, 1);

    QVERIFY(answer);
    // Three identical writes, two boxes and a parsed value. ControlMode stays 0 because no No was
    // given.
    QCOMPARE(rig.port.writes(), QStringList(3, "in.format?\r\n"));
    QCOMPARE(rig.dialogs.boxes().size(), 2);
    QCOMPARE(answer->value.toString(), "0");
    QCOMPARE(rig.state.ControlMode, 0);
}

// Answering No switches the link to Remote Control. AwaitReplies drops to 0, and polling stays
// blocked and stopped with the caption "Status Off".
void TestCommandLink::timeoutNoGoesOnInRemoteControl()
{
    LinkRig rig;
    rig.converter.setSilent(true);
    rig.dialogs.answer(Dialogs::Answer::No);

    const ExchangeResult answer = rig.send("in.format?");

    QVERIFY(!answer);
    // The operator has had the time-out box: the caller adds none of its own.
    QVERIFY(answer.told);
    QCOMPARE(rig.state.AwaitReplies, 0);
    QCOMPARE(rig.state.ControlMode, 1);
    QCOMPARE(rig.state.CommandBusy, false);
    QCOMPARE(rig.state.StatusCheckBlocked, 1);
    QVERIFY(!rig.link.statusTimer().isActive());
    QCOMPARE(rig.link.statusTimer().caption(), "Status Off");

    // Later sends are dropped at the gate and do not wait.
    rig.converter.setSilent(false);
    // The wait count is taken now so the next line can prove the refused send never waits.
    const int waits = rig.clock.waits();
    QVERIFY(!rig.send("out.format=12;"));
    // Still one write, the original command: the second send never reached the port.
    QCOMPARE(rig.port.writes().size(), 1);
    QCOMPARE(rig.clock.waits(), waits);
    QVERIFY(!rig.link.statusTimer().isActive());
}

// Cancel stores the screen once, calls the terminator once and then throws TerminateRequested out
// of the send.
void TestCommandLink::timeoutCancelStoresTheScreenAndEnds()
{
    LinkRig rig;
    rig.converter.setSilent(true);
    rig.dialogs.answer(Dialogs::Answer::Cancel);
    bool ended = false;
    try {
        rig.send("in.format?");
    } catch (const TerminateRequested &) {
        ended = true;
    }
    QVERIFY(ended);
    QCOMPARE(rig.storage.saves, 1);
    QCOMPARE(rig.terminator.calls, 1);
}

// In network mode with a list request pending, the time-out shows a network message with only an
// Ok button instead of the Yes/No/Cancel box.
void TestCommandLink::timeoutDuringNetworkListRequest()
{
    LinkRig rig;
    rig.converter.setSilent(true);
    rig.state.ControlMode = 2;
    rig.state.NetworkModeActive = true;
    rig.state.NetworkDataRequest = true;
    rig.dialogs.answer(Dialogs::Answer::Ok);

    QVERIFY(!rig.send("in.status?"));

    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.dialogs.boxes().at(0).text,
             "Communication problem: Check Source video or Power/Remote cables!\r\n"
             "JVane Cannot be connected to Network Mode");
    QCOMPARE(rig.dialogs.boxes().at(0).buttons, Dialogs::Buttons::Ok);
    // NetworkData, NetworkLinkFailed and NetworkModeActive record the failure for the network
    // side, while the link is left blocked and idle.
    QCOMPARE(rig.state.NetworkData, "Rs232 Problem");
    QCOMPARE(rig.state.NetworkLinkFailed, true);
    QCOMPARE(rig.state.NetworkModeActive, false);
    QCOMPARE(rig.state.CommandBusy, false);
    QCOMPARE(rig.state.StatusCheckBlocked, 1);
    QCOMPARE(rig.state.ControlMode, 2); // the Network switch itself goes back
    QVERIFY(!rig.link.statusTimer().isActive());
}

// A reply splits only when it has "name=value;" after the code and the value ends in a digit
// before the ';'. Text after that ';' is ignored, as in "201;in.toth=2200;junk" giving "2200".
void TestCommandLink::parseValueReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("splits");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("format") << "201;in.format=12;" << true << "in.format" << "12";
    QTest::newRow("aspect") << "201;in.aspect=1.77778;" << true << "in.aspect" << "1.77778";
    QTest::newRow("version") << "201;version.ver=0.98;" << true << "version.ver" << "0.98";
    QTest::newRow("negative value") << "201;in.x=-6;" << true << "in.x" << "-6";
    QTest::newRow("text after the end") << "201;in.toth=2200;junk" << true << "in.toth" << "2200";
    QTest::newRow("no equals") << "201;in.format12;" << false << "" << "";
    QTest::newRow("value not ended by a digit") << "201;in.status=abc;" << false << "" << "";
    QTest::newRow("cut off") << "201;in.format=1" << false << "" << "";
    QTest::newRow("quoted list") << "201;system.config=\"SDIN\";" << false << "" << "";
    QTest::newRow("garbage") << "\x7f#?garbage" << false << "" << "";
    QTest::newRow("empty") << "" << false << "" << "";
}

void TestCommandLink::parseValueReply()
{
    QFETCH(QString, reply);
    QFETCH(bool, splits);
    QFETCH(QString, name);
    QFETCH(QString, value);
    try {
        // splitValueReply is static and reports failure by throwing AppError, not through its
        // return value.
        const ValueReply parts = CommandLink::splitValueReply(reply);
        // Reached only when nothing was thrown, so a row marked as not splitting fails here.
        QVERIFY2(splits, "the reply should not split");
        QCOMPARE(parts.name, name);
        QCOMPARE(parts.value, value);
    } catch (const AppError &e) {
        QVERIFY2(!splits, qPrintable(e.description()));
        QCOMPARE(e.number(), errc::InvalidArgument);
    }
}

// Checks that only check level 1 both cuts the value and stores it into the panel state.
void TestCommandLink::checkedValueReplyActsOnIt()
{
    LinkRig rig;
    rig.converter.setValue("in.toth", "2200");

    // Without checking the reply carries no value and nothing acts on it.
    const ExchangeResult unchecked = rig.send("in.toth?", 0.1, 0);
    QVERIFY(unchecked);
    QCOMPARE(unchecked->message, "201;in.toth=2200;");
    QVERIFY(!unchecked->value.isValid());
    QCOMPARE(rig.state.InTotalH, 0.0);

    // With check 1, "2200" is stored both as InTotalH 2200.0 and as its integer mirror 2200.
    const ExchangeResult checked = rig.send("in.toth?", 0.1, 1);
    QVERIFY(checked);
    QCOMPARE(checked->value, QVariant(QStringLiteral("2200")));
    QCOMPARE(rig.state.InTotalH, 2200.0);
    QCOMPARE(rig.state.mirror.InTotalHInt, 2200);
}

// 19 is the length of "201;in.format=12;\r\n" (17 characters plus CR LF), so that row delivers one
// byte per read.
void TestCommandLink::replySplitOverReadsIsJoined_data()
{
    QTest::addColumn<int>("pieces");
    QTest::newRow("two reads") << 2;
    QTest::newRow("three reads") << 3;
    QTest::newRow("byte by byte") << 19;
}

void TestCommandLink::replySplitOverReadsIsJoined()
{
    QFETCH(int, pieces);
    LinkRig rig;
    rig.converter.setValue("in.format", "12");
    rig.converter.setSplitReplies(pieces);

    const ExchangeResult answer = rig.send("in.format?", 0.1, 1);

    QVERIFY(answer);
    QCOMPARE(answer->message, "201;in.format=12;");
    QCOMPARE(answer->value.toString(), "12");
    // No box: the pieces are joined into one line before any check, instead of being taken as a
    // cut-off reply.
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

// The code is the first three characters even of bad replies. A shorter reply gives its whole text
// as the code: "42" gives "42", and an empty line gives an empty code.
void TestCommandLink::invalidReplyBox_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("code");
    QTest::newRow("error code") << "420" << "420";
    QTest::newRow("error with text") << "420;bad value" << "420";
    QTest::newRow("two characters") << "42" << "42";
    QTest::newRow("garbage") << "\x7f#?garbage" << "\x7f#?";
    QTest::newRow("empty line") << "" << "";
}

void TestCommandLink::invalidReplyBox()
{
    QFETCH(QString, answer);
    QFETCH(QString, code);
    LinkRig rig;
    // The hook puts the row's bytes on the port itself and leaves the converter's reply empty, so
    // the line read is exactly the row's text plus CR LF.
    rig.converter.setHook([&](const QString &, QString &reply) {
        rig.port.inject(answer.toLatin1() + "\r\n");
        reply.clear();
        return true;
    });
    rig.dialogs.answer(Dialogs::Answer::Ok);

    const ExchangeResult result = rig.send("in.format?", 0.1, 1);

    QVERIFY(result);
    QCOMPARE(result->code, code);
    QVERIFY(result.told);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const Dialogs::Box box = rig.dialogs.boxes().at(0);
    // The box quotes the whole message and the code on separate lines after a blank line.
    QCOMPARE(box.text, "Received value from the unit is not valid!\r\n\r\nMessage: " + answer + "\r\nCode: " + code);
    QCOMPARE(box.title, "WJVANE");
    QCOMPARE(box.buttons, Dialogs::Buttons::Ok);

    // Without checking the same reply is only shown.
    QVERIFY(rig.send("in.format?", 0.1, 0));
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

// The converter sends 5000 bytes with no line end.
void TestCommandLink::endlessReplyIsCutOff()
{
    LinkRig rig;
    bool endless = true;
    rig.converter.setHook([&](const QString &, QString &reply) {
        if (!endless)
            return false;
        rig.port.inject(QByteArray(5000, 'x'));
        reply.clear();
        return true;
    });
    rig.dialogs.answer(Dialogs::Answer::Ok);
    const double start = rig.clock.now();

    const ExchangeResult cut = rig.send("in.format?", 0.1, 1);
    // No reply is handed back, but told is true because the invalid-reply box was shown.
    QVERIFY(!cut);
    QVERIFY(cut.told);

    // No wait for a line end that never comes, no time-out box, nothing taken as the reply.
    QVERIFY(rig.clock.now() - start < 1.0);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(rig.dialogs.boxes().at(0).text.startsWith("Received value from the unit is not valid!"));
    // The box stays under 400 characters, so the 5000 bytes are not quoted in full.
    QVERIFY(rig.dialogs.boxes().at(0).text.size() < 400);
    QCOMPARE(rig.state.CommandBusy, false);
    QCOMPARE(rig.state.StatusCheckBlocked, 0);

    // The broken line is over: the next exchange takes its own good reply.
    endless = false;
    // The good exchange after the endless line must not inherit any of the x bytes.
    rig.converter.setValue("in.format", "12");
    const ExchangeResult next = rig.send("in.format?", 0.1, 1);
    QVERIFY(next);
    QCOMPARE(next->message, "201;in.format=12;");
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

// Rows run from a refused reply, through one that cannot be cut and one that never ends, to a good
// reply.
void TestCommandLink::checkedByCallerHandsBackUnusableReplies_data()
{
    QTest::addColumn<QByteArray>("line");   // what the converter sends
    QTest::addColumn<QString>("code");      // of the reply handed back; empty: none
    QTest::addColumn<QString>("value");     // its value; empty: none
    QTest::addColumn<bool>("overlong");
    QTest::newRow("refused") << QByteArray("420\r\n") << "420" << "" << false;
    QTest::newRow("cannot be cut") << QByteArray("201;in.toth=1x;\r\n") << "201" << "" << false;
    // 5000 digits with no CR LF: no line is ever complete, so the result is flagged overlong and
    // carries no reply.
    QTest::newRow("never ends") << QByteArray(5000, '9') << "" << "" << true;
    // A good one is cut and acted on as with check 1.
    QTest::newRow("good") << QByteArray("201;in.toth=2200;\r\n") << "201" << "2200" << false;
}

void TestCommandLink::checkedByCallerHandsBackUnusableReplies()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, code);
    QFETCH(QString, value);
    QFETCH(bool, overlong);
    LinkRig rig;
    rig.converter.setHook([&](const QString &, QString &reply) {
        rig.port.inject(line);
        reply.clear();
        return true;
    });

    // CheckedByCaller makes the link neither show a box nor record an error for a bad reply. It
    // only hands back what came.
    const ExchangeResult result = rig.send("in.toth?", 0.1, ConverterLine::CheckedByCaller);

    // No box of the link's own and no error: the caller names what came.
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QVERIFY(rig.errors.errors.isEmpty());
    QVERIFY(!result.told);
    QCOMPARE(result.overlong, overlong);
    // A reply is handed back exactly when a line arrived, and the value is set only when the line
    // could be cut.
    QCOMPARE(result.has_value(), !code.isEmpty());
    if (result) {
        QCOMPARE(result->code, code);
        QCOMPARE(result->value.isValid(), !value.isEmpty());
        QCOMPARE(result->value.toString(), value);
    }
    // Only the good row stores its value in InTotalH. The others leave it at 0.0.
    QCOMPARE(rig.state.InTotalH, value.isEmpty() ? 0.0 : value.toDouble());
    QCOMPARE(rig.state.CommandBusy, false);
    QCOMPARE(rig.state.StatusCheckBlocked, 0);
}

void TestCommandLink::staleTailIsNotTakenForTheReply()
{
    LinkRig rig;
    // A reply nobody waited for arrives in two pieces: the next exchange throws the first piece
    // away at its start, and the rest (with the line end) comes after its command.
    rig.converter.setValue("out.format", "12");
    rig.converter.setSplitReplies(2);
    // The arguments are command, delay, awaitReplies and check. With awaitReplies 0 nothing is
    // awaited, so the exchange returns no reply and leaves the first piece unread on the port.
    QVERIFY(!rig.link.line().exchange("out.format?", 0.0, 0, 0));
    QCoreApplication::processEvents(); // the first piece is readable now

    // The next reply comes in one piece.
    rig.converter.setSplitReplies(1);
    const ExchangeResult answer = rig.send("in.format?", 0.1, 1);
    QVERIFY(answer);
    // The answer is the exchange's own reply, not the stale out.format tail joined to it.
    QCOMPARE(answer->message, "201;in.format=0;");
    QCOMPARE(answer->value.toString(), "0");
}

void TestCommandLink::earlierFragmentAndTheReply_data()
{
    QTest::addColumn<QByteArray>("fragment"); // what the converter sent before, without a line end
    QTest::addColumn<double>("age");          // seconds from its last byte to the exchange
    QTest::addColumn<QByteArray>("next");     // what comes after the command, before the reply
    QTest::addColumn<bool>("taken");          // the exchange gets the converter's reply

    // Just over 1 MB of complete status lines, ending in the unfinished line "201;in.st".
    QByteArray flood;
    while (flood.size() < 1024 * 1024)
        flood += "201;in.status=3;\r\n";
    flood += "201;in.st";

    QTest::newRow("reply without CR LF, 1 s before") << QByteArray("201;in.status=3;") << 1.0 << QByteArray() << true;
    QTest::newRow("reply without CR LF, 20 ms before") << QByteArray("201;in.status=3;") << 0.02 << QByteArray() << true;
    QTest::newRow("reply without LF") << QByteArray("201;in.status=3;\r") << 0.5 << QByteArray() << true;
    QTest::newRow("noise") << QByteArray("\x15\xff~\x80") << 0.3 << QByteArray() << true;
    QTest::newRow("1 MB flood ending in a fragment") << flood << 0.5 << QByteArray() << true;
    QTest::newRow("line still arriving, its rest comes") << QByteArray("201;in.sta") << 0.0
                                                        << QByteArray("tus=3;\r\n") << true;
    QTest::newRow("line 2 ms old, its rest comes") << QByteArray("201;in.sta") << 0.002
                                                  << QByteArray("tus=3;\r\n") << true;
    QTest::newRow("flood still arriving, its rest comes") << flood << 0.001 << QByteArray("atus=3;\r\n") << true;
    // Within a few character times a stopped line cannot be told from one still coming.
    QTest::newRow("line cut 1 ms before, no rest") << QByteArray("201;in.status=3;") << 0.001 << QByteArray()
                                                  << false;
}

void TestCommandLink::earlierFragmentAndTheReply()
{
    QFETCH(QByteArray, fragment);
    QFETCH(double, age);
    QFETCH(QByteArray, next);
    QFETCH(bool, taken);
    LinkRig rig;
    rig.converter.setValue("in.status", "6");
    // Any rest of the earlier line goes onto the port before the converter's own reply to the
    // command.
    rig.converter.setHook([&](const QString &, QString &) {
        if (!next.isEmpty())
            rig.port.inject(next);
        return false; // then the converter's own reply
    });
    rig.port.inject(fragment);
    // The fragment is read by the port now, before the clock moves.
    QCoreApplication::processEvents();
    // age sets how long the fragment has been idle when the exchange starts.
    rig.clock.advance(age);
    if (!taken)
        rig.dialogs.answer(Dialogs::Answer::No);

    const ExchangeResult answer = rig.send("in.status?", 0.1, 1);

    QCOMPARE(answer.has_value(), taken);
    if (taken) {
        QCOMPARE(answer->message, "201;in.status=6;");
        QCOMPARE(answer->value.toString(), "6");
        QVERIFY(rig.dialogs.boxes().isEmpty());
    } else {
        QCOMPARE(rig.dialogs.boxes().size(), 1);
        QCOMPARE(rig.dialogs.boxes().at(0).text, TimeoutBoxText);
    }
    // Whatever the fragment held, the command was written exactly once.
    QCOMPARE(rig.converter.received(), QStringList{"in.status?"});
}

void TestCommandLink::nestedExchangeKeepsItsOwnReply()
{
    LinkRig rig;
    rig.converter.setValue("in.format", "12");
    rig.converter.setValue("out.format", "10");
    ExchangeResult inner;
    bool busyAfterInner = false;
    bool pollPausedAfterInner = false;
    rig.link.statusTimer().start();
    // A timer served during the first exchange's delay (its reply has already arrived) starts an
    // exchange of its own.
    ClockTimer *other = rig.clock.createTimer(this);
    // 50 ms falls inside the outer exchange's 0.1 s delay, after the converter has already
    // answered it.
    other->setInterval(50);
    connect(other, &ClockTimer::timeout, this, [&] {
        other->stop();
        // The inner exchange runs to its end while the outer one is still open.
        inner = rig.link.line().exchange("out.format?", 0.1, 1, 1);
        // The first exchange is still in progress.
        busyAfterInner = rig.state.CommandBusy;
        // The inner exchange must not restart polling or clear the busy flag that belong to the
        // outer one.
        pollPausedAfterInner = !rig.link.statusTimer().isActive() && rig.state.StatusCheckBlocked == 1;
    });
    rig.converter.setHook([&](const QString &line, QString &) {
        if (line == "in.format?")
            other->start();
        return false;
    });

    const ExchangeResult outer = rig.send("in.format?", 0.1, 1);

    QVERIFY(outer);
    QVERIFY(inner);
    QVERIFY(busyAfterInner);
    QVERIFY(pollPausedAfterInner);
    // Each exchange keeps its own value, 12 for the outer and 10 for the inner, even though both
    // replies arrived during the outer wait.
    QCOMPARE(outer->value.toString(), "12");
    QCOMPARE(inner->value.toString(), "10");
    QVERIFY(rig.link.statusTimer().isActive());
    QCOMPARE(rig.converter.received(), (QStringList{"in.format?", "out.format?"}));
    QCOMPARE(rig.state.CommandBusy, false);
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

void TestCommandLink::nestedExchangeWaitsForTheLine_data()
{
    QTest::addColumn<bool>("outerIsStatus");
    QTest::addColumn<bool>("outerAnswered"); // late by 1 s, or never
    QTest::newRow("inside a status query answered late") << true << true;
    QTest::newRow("inside a command answered late") << false << true;
    QTest::newRow("inside a command never answered") << false << false;
}

// A timer starts an exchange while another one's query is on the line and the converter takes its
// time: the second command goes out only once the first is answered (or its wait is over), so the
// converter is never asked while it still owes an answer, and each exchange gets its own.
void TestCommandLink::nestedExchangeWaitsForTheLine()
{
    QFETCH(bool, outerIsStatus);
    QFETCH(bool, outerAnswered);
    LinkRig rig;
    rig.converter.setValue("in.status", "3");
    rig.converter.setValue("out.format", "10");
    const QString outerCommand = outerIsStatus ? QStringLiteral("in.status?") : QStringLiteral("in.format?");
    // owed counts late answers still pending. Any command the converter receives while it is above
    // 0 is recorded as asked while owing.
    int owed = 0;
    QStringList askedWhileOwing;
    QList<double> writtenAt;
    QObject lateAnswers;
    rig.converter.setHook([&](const QString &line, QString &reply) {
        writtenAt += rig.clock.now();
        if (owed > 0)
            askedWhileOwing += line;
        if (line != outerCommand)
            return false;
        reply.clear();
        // The never-answered row leaves the reply empty and queues nothing.
        if (!outerAnswered)
            return true;
        ++owed;
        // The converter's normal answer is kept and put on the port 1000 ms later by a one-shot
        // timer.
        const QByteArray answer = (rig.converter.ownReply(line) + QStringLiteral("\r\n")).toLatin1();
        ClockTimer *timer = rig.clock.createTimer(&lateAnswers);
        timer->setInterval(1000);
        connect(timer, &ClockTimer::timeout, timer, [&, timer, answer] {
            timer->stop();
            --owed;
            rig.port.inject(answer);
        });
        timer->start();
        return true;
    });
    ExchangeResult inner;
    ClockTimer *other = rig.clock.createTimer(this);
    // 300 ms is after the outer delay of 0.1 s, so the inner exchange starts while the outer one
    // is waiting for its answer.
    other->setInterval(300);
    connect(other, &ClockTimer::timeout, this, [&] {
        other->stop();
        inner = rig.link.line().exchange("out.format?", 0.1, 1, 1);
    });
    other->start();
    if (!outerAnswered)
        rig.dialogs.answer(Dialogs::Answer::No);

    // The status row goes through statusExchange, and the others through an ordinary send with
    // check 0.
    const ExchangeResult outer = outerIsStatus ? rig.link.line().statusExchange(outerCommand, 0.1, 1, 0)
                                               : rig.send(outerCommand, 0.1, 0);

    // The inner command is received second, and never while the outer answer is owed.
    QCOMPARE(rig.converter.received(), (QStringList{outerCommand, "out.format?"}));
    QCOMPARE(askedWhileOwing, QStringList());
    QVERIFY(inner);
    QCOMPARE(inner->message, QStringLiteral("201;out.format=10;"));
    if (outerAnswered) {
        QVERIFY(outer);
        QCOMPARE(outer->message, rig.converter.ownReply(outerCommand));
        QVERIFY(rig.dialogs.boxes().isEmpty());
    } else {
        // The second command waited out the first one's time for an answer.
        QVERIFY(writtenAt.at(1) - writtenAt.at(0) >= 0.1 + CommandLink::replyWaitSteps(5.0) * 0.02 - 1e-9);
        // The outer exchange gets no reply and shows one time-out box, answered No.
        QVERIFY(!outer);
        QCOMPARE(rig.dialogs.boxes().size(), 1);
    }
    QCOMPARE(rig.state.CommandBusy, false);
}

void TestCommandLink::exchangeReturnsItsOwnAnswer_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("controlMode");
    QTest::addColumn<int>("awaitReplies");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("value");
    QTest::newRow("value reply") << "in.format?" << 0 << 1 << true << "201;in.format=12;" << "12";
    QTest::newRow("setting") << "out.format=12;" << 0 << 1 << true << "200" << "";
    // The command is written (the converter receives it), but with awaitReplies 0 the exchange
    // returns no reply.
    QTest::newRow("no wait asked") << "out.format=12;" << 0 << 0 << false << "" << "";
    // In Remote Control nothing is written, so no answer can come.
    QTest::newRow("remote control") << "in.format?" << 1 << 1 << false << "" << "";
}

// Callers decide on the answer the exchange returns: an earlier exchange's answer never shows
// through one that brought none.
void TestCommandLink::exchangeReturnsItsOwnAnswer()
{
    QFETCH(QString, command);
    QFETCH(int, controlMode);
    QFETCH(int, awaitReplies);
    QFETCH(bool, answered);
    QFETCH(QString, message);
    QFETCH(QString, value);
    LinkRig rig;
    rig.converter.setValue("in.format", "12");
    rig.converter.setValue("version.ver", "0.98");
    // An earlier exchange brought a value.
    const ExchangeResult earlier = rig.send("version.ver?", 0.1, 1);
    QVERIFY(earlier);
    QCOMPARE(earlier->value.toString(), "0.98");
    // Cleared so the received list checks only the exchange under test.
    rig.converter.clearReceived();
    // The mode is changed after the earlier send, which therefore ran in local control.
    rig.state.ControlMode = controlMode;

    const std::optional<Reply> reply = rig.link.line().exchange(command, 0.1, awaitReplies, 1);

    QCOMPARE(reply.has_value(), answered);
    QCOMPARE(rig.converter.received(), controlMode == 0 ? QStringList{command} : QStringList{});
    if (answered) {
        QCOMPARE(reply->message, message);
        QCOMPARE(reply->code, message.left(3));
        // isValue holds only for replies that carried a value, such as "201;in.format=12;", and
        // not for "200".
        QCOMPARE(reply->isValue(), !value.isEmpty());
        QCOMPARE(reply->value.toString(), value);
    }
    QCOMPARE(rig.state.CommandBusy, false);
}

// GUI-less main: this file builds no widgets.
QTEST_GUILESS_MAIN(TestCommandLink)
#include "tst_link_commandlink.moc"
