// What a network client is told of its recall or reset: the empty result only where the whole
// push reached the converter; an error that says what was not sent where the converter cut the
// push short or the line broke; and, where a slow converter keeps the push going towards the
// client's time-out, an error in time that says so while the push goes on to its end.

#include "NetworkTestClient.h"
#include "ShellRig.h"

#include "common/WorkGate.h"
#include "data/DataFolder.h"
#include "link/NetworkService.h"
#include "support/SettingFileRows.h"

#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QLabel>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

constexpr double ClientGivesUp = 25.0;
const QString Recalled = QStringLiteral("Arena");

// How the converter takes the lines of the call's push.
// DroppedFirst: the converter answers at once, but the client has let go of Network Control
// (DropNwClientReference) before its call, so the panel sends nothing.
enum class Converter { Prompt, SilentAfterFirst, LineBreaksAfterFirst, RefusesBlock, Late, DroppedFirst };

struct Line {
    QString text;
    double at = 0;
};

// The answer as a client reads it: the result, or "error: " and the error's text.
QString answerOf(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        return QStringLiteral("error: ") + reply.errorMessage();
    return replyValue(reply).toString();
}

} // namespace

class TestRecallAnswers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        useFusion();
        QVERIFY(bus_.start());
    }
    void pushIsToldAsItWent_data();
    void pushIsToldAsItWent();
    void callsNoRowTakesSendNothing_data();
    void callsNoRowTakesSendNothing();

private:
    PrivateSessionBus bus_;
    int connections_ = 0;
};

void TestRecallAnswers::pushIsToldAsItWent_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("networkControl"); // entered by the client's list; else Local Control
    QTest::addColumn<int>("converter");       // Converter
    QTest::addColumn<double>("late");         // seconds each line is answered late
    QTest::addColumn<double>("behindWork");   // seconds the call waits for its turn
    QTest::addColumn<QStringList>("answer");  // '' or "error: " and what the error says, in parts
    QTest::addColumn<bool>("pushEnds");       // the last line of the push reaches the converter
    QTest::addColumn<QStringList>("boxes");   // what the operator is shown, after the answer

    const QString recall = QStringLiteral("SendPresettoJVane");
    const QString reset = QStringLiteral("ResetJVane");
    const QString error = QStringLiteral("error: ");
    const QString ofArena = QStringLiteral("The settings of the setting file \"Arena\"");
    const QString ofReset = QStringLiteral("The panel's settings after the converter reset");
    const QString notAllSent = QStringLiteral(" were not all sent to the converter: ");
    const QString stillSent = QStringLiteral(" are still being sent to a slow converter: they are not all set yet.");
    const QString silence = QStringLiteral("the converter did not answer \"");
    const QStringList linkLostBox{QStringLiteral("Communication problem: Check Source video or Power/Remote cables!\r\n"
                                                 "JVane Cannot be connected to Network Mode")};
    const QStringList timeoutBox{QStringLiteral(
        "Communication problem: Check Source video or Power/Remote cables!\r\nOr Recycle Power to the Device\r\n\r\n"
        "Press Yes:         Retry. \r\nPress No:          Proceed loading the software\r\n"
        "without controlling the device.      \r\nPress Cancel:    Exit the program.")};
    const int prompt = int(Converter::Prompt);
    const int late = int(Converter::Late);

    QTest::newRow("recall, Network Control, the converter answers at once")
        << recall << true << prompt << 0.0 << 0.0 << QStringList{QString()} << true << QStringList();
    QTest::newRow("reset, Local Control, the converter answers at once")
        << reset << false << prompt << 0.0 << 0.0 << QStringList{QString()} << true << QStringList();
    QTest::newRow("recall, Network Control, the converter silent after the first query")
        << recall << true << int(Converter::SilentAfterFirst) << 0.0 << 0.0
        << QStringList{error + ofArena + notAllSent + silence} << false << linkLostBox;
    // The time-out box asks what to do: the client hears first; "No" goes on without the converter.
    QTest::newRow("recall, Local Control, the converter silent after the first query")
        << recall << false << int(Converter::SilentAfterFirst) << 0.0 << 0.0
        << QStringList{error + ofArena + notAllSent + silence,
                       QStringLiteral("\". The panel asks its operator whether to try again.")}
        << false << timeoutBox;
    QTest::newRow("recall, Network Control, the line breaks after the first query")
        << recall << true << int(Converter::LineBreaksAfterFirst) << 0.0 << 0.0
        << QStringList{error + ofArena + notAllSent + QStringLiteral("the line to the converter failed at \"")}
        << false
        << QStringList{QStringLiteral("The line to the converter failed: peer hung up\r\nThe port is closed. Choose a "
                                      "port on the Tools page to connect again.")};
    QTest::newRow("recall, Local Control, the converter refuses the settings block")
        << recall << false << int(Converter::RefusesBlock) << 0.0 << 0.0
        << QStringList{error + ofArena + notAllSent + QStringLiteral("the converter refused \"Do/{"),
                       QStringLiteral("...\" (code 420).")}
        << true << QStringList();
    QTest::newRow("recall, Network Control let go by the client before its call")
        << recall << true << int(Converter::DroppedFirst) << 0.0 << 0.0
        << QStringList{error + ofArena + notAllSent + QStringLiteral("Network Control is not active")} << false
        << QStringList();
    QTest::newRow("recall, Network Control, each line 1 s late")
        << recall << true << late << 1.0 << 0.0 << QStringList{QString()} << true << QStringList();
    QTest::newRow("recall, Network Control, each line 2.5 s late")
        << recall << true << late << 2.5 << 0.0 << QStringList{error + ofArena + stillSent} << true << QStringList();
    QTest::newRow("recall, Local Control, each line 4.5 s late")
        << recall << false << late << 4.5 << 0.0 << QStringList{error + ofArena + stillSent} << true << QStringList();
    QTest::newRow("recall, Network Control, each line 1 s late after 14 s behind other work")
        << recall << true << late << 1.0 << 14.0 << QStringList{error + ofArena + stillSent} << true << QStringList();
    QTest::newRow("reset, Network Control, each line 4.5 s late")
        << reset << true << late << 4.5 << 0.0 << QStringList{error + ofReset + stillSent} << true << QStringList();
}

// Each row: the client has its answer within 25 s of its call; the empty result only where the
// last line of the push had gone out before the answer, an error naming what was not sent
// otherwise; where the converter answers, the push goes on to its last line; a box the call
// raised is shown after the answer.
void TestRecallAnswers::pushIsToldAsItWent()
{
    QFETCH(QString, method);
    QFETCH(bool, networkControl);
    QFETCH(int, converter);
    QFETCH(double, late);
    QFETCH(double, behindWork);
    QFETCH(QStringList, answer);
    QFETCH(bool, pushEnds);
    QFETCH(QStringList, boxes);
    const auto how = Converter(converter);
    const bool recalls = method == QLatin1String("SendPresettoJVane");

    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().ModuleConfig = 31;
    // A whole push ends with the genlock, as the start-up push did.
    const QString lastOfPush = QStringLiteral("out.genlock=");
    QVERIFY(rig.startupLines.value(rig.startupLines.size() - 1).startsWith(lastOfPush));
    addSettingFile(databasePath(), Recalled);
    const int n = ++connections_;
    const QString connection = QStringLiteral("recall-panel-%1").arg(n);
    QCOMPARE(w->startNetworkControl(QStringLiteral("WJVane"), bus_.connect(connection)), JVaneNetwork::Start::Serving);
    JVaneNetwork &service = w->network()->service();
    NetworkTestClient client(bus_, QStringLiteral("recall-client-%1").arg(n));
    QVERIFY(replyValue(client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}))
                .toBool());
    if (networkControl) {
        QCOMPARE(client.callAndWait(QStringLiteral("GetDatafromJVane")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(w->state().ControlMode, 2);
    }

    // The converter's side, from the call on.
    QList<Line> lines;
    bool armed = false;
    int taken = 0;
    QObject lateAnswers;
    rig.converter.setHook([&](const QString &line, QString &reply) {
        lines.append({line, rig.clock.now()});
        if (!armed || how == Converter::Prompt || how == Converter::DroppedFirst || ++taken == 1)
            return false;
        if (how == Converter::RefusesBlock) {
            if (!line.startsWith(QLatin1String("Do/{")))
                return false;
            reply = QStringLiteral("420");
            return true;
        }
        reply.clear();
        if (how == Converter::LineBreaksAfterFirst) {
            ClockTimer *timer = rig.clock.createTimer(&lateAnswers);
            timer->setInterval(100);
            QObject::connect(timer, &ClockTimer::timeout, timer, [&rig, timer] {
                timer->stop();
                rig.port.hangUp();
            });
            timer->start();
        } else if (how == Converter::Late) {
            const QByteArray text = (rig.converter.ownReply(line) + QStringLiteral("\r\n")).toLatin1();
            ClockTimer *timer = rig.clock.createTimer(&lateAnswers);
            timer->setInterval(int(late * 1000));
            QObject::connect(timer, &ClockTimer::timeout, timer, [&rig, timer, text] {
                timer->stop();
                rig.port.inject(text);
            });
            timer->start();
        }
        return true;
    });
    if (how == Converter::Late)
        taken = 1; // every line late, the first too
    if (how == Converter::DroppedFirst)
        QVERIFY(replyValue(client.callAndWait(QStringLiteral("DropNwClientReference"), {QVariant::fromValue(client.path())}))
                    .toBool());
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(networkControl ? Dialogs::Answer::Ok : Dialogs::Answer::No);
    bool answeredBeforeTheBox = boxes.isEmpty();
    rig.dialogs.whileNextBox([&] { answeredBeforeTheBox = service.callsAnswered() == service.callsReceived(); });

    const QVariantList arguments = recalls ? QVariantList{Recalled} : QVariantList{};
    const double called = rig.clock.now();
    double answeredAt = -1;
    QObject::connect(&service, &JVaneNetwork::callAnswered, &lateAnswers,
                     [&] { answeredAt = rig.clock.now(); });
    armed = true;
    const qsizetype fromLine = lines.size();
    QDBusPendingCallWatcher call(client.call(method, arguments));
    if (behindWork > 0) {
        const WorkDepth::Scope atWork;
        QVERIFY(QTest::qWaitFor([&] { return service.callsReceived() > (networkControl ? 1 : 0); }, 5000));
        rig.clock.advance(behindWork);
        QVERIFY(!call.isFinished());
    }
    QVERIFY(QTest::qWaitFor([&] { return call.isFinished() && WorkGate::isFree(); }, 20000));
    armed = false;
    rig.converter.setHook({});

    const double answeredAfter = answeredAt - called;
    const QString when = QStringLiteral("answered %1 s after the call").arg(answeredAfter);
    QVERIFY2(answeredAt >= 0 && answeredAfter < ClientGivesUp, qPrintable(when));
    const QString got = answerOf(call.reply());
    for (const QString &part : answer)
        QVERIFY2(part.isEmpty() ? got.isEmpty() : got.contains(part), qPrintable(got));

    double lastLineAt = -1;
    for (qsizetype i = fromLine; i < lines.size(); ++i)
        if (lines.at(i).text.startsWith(lastOfPush))
            lastLineAt = lines.at(i).at;
    QCOMPARE(lastLineAt >= 0, pushEnds);
    if (got.isEmpty()) {
        // Success only for a push that had ended.
        QVERIFY2(lastLineAt >= 0 && lastLineAt <= answeredAt, qPrintable(when));
    } else if (got.contains(QLatin1String("still being sent"))) {
        // Told as late as the client's time-out allows, while the push went on.
        QVERIFY2(answeredAfter > JVaneNetwork::AnswerBy - 1e-6, qPrintable(when));
        QVERIFY(lastLineAt > answeredAt);
    }
    QCOMPARE(rig.dialogs.texts(), boxes);
    QVERIFY2(answeredBeforeTheBox, "a box held the client's answer");
    if (recalls)
        QCOMPARE(w->Stat(2)->text(), QStringLiteral("File: ") + Recalled);
    w.reset();
    QDBusConnection::disconnectFromBus(connection);
}

void TestRecallAnswers::callsNoRowTakesSendNothing_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error");
    const QString unknown = QDBusError::errorString(QDBusError::UnknownMethod);
    const QString invalid = QDBusError::errorString(QDBusError::InvalidArgs);
    QTest::newRow("a name no method has") << "ResetJVaneNow" << QVariantList{} << unknown;
    QTest::newRow("the name in other letter case") << "resetjvane" << QVariantList{} << unknown;
    QTest::newRow("reset with an argument") << "ResetJVane" << QVariantList{1} << invalid;
    QTest::newRow("recall of a number") << "SendPresettoJVane" << QVariantList{7} << invalid;
    QTest::newRow("list with an argument") << "GetDatafromJVane" << QVariantList{Recalled} << invalid;
}

// A call on the panel's interface that no method takes as sent is refused at once: nothing goes
// to the converter, nothing is recalled or reset, the mode stays.
void TestRecallAnswers::callsNoRowTakesSendNothing()
{
    QFETCH(QString, member);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, error);
    ShellRig rig;
    auto w = rig.loadedWindow();
    addSettingFile(databasePath(), Recalled);
    const int n = ++connections_;
    const QString connection = QStringLiteral("refusing-panel-%1").arg(n);
    QCOMPARE(w->startNetworkControl(QStringLiteral("WJVane"), bus_.connect(connection)), JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("refused-client-%1").arg(n));
    const QString status = w->Stat(2)->text();

    const QDBusMessage reply = client.callAndWait(member, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), error);
    QVERIFY2(reply.errorMessage().contains(member), qPrintable(reply.errorMessage()));
    QTest::qWait(20);
    QCOMPARE(rig.converter.received(), QStringList());
    QCOMPARE(w->state().ControlMode, 0);
    QVERIFY(!w->state().NetworkClientAttached);
    QCOMPARE(w->Stat(2)->text(), status);
    QVERIFY(rig.dialogs.boxes().isEmpty());
    w.reset();
    QDBusConnection::disconnectFromBus(connection);
}

QTEST_MAIN(TestRecallAnswers)
#include "tst_shell_recallanswers.moc"
