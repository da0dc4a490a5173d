// The operator's mouse and keys on a real X server, made through the platform (XTEST) from a
// hand of their own while the panel runs on its real clock against a fake converter whose
// status answer comes late. Each sequence is made once outside a status check and once inside
// one; the converter must receive the same either way: what the operator does while the
// program waits acts once the wait is over, exactly as it would have without it.

#include "XDisplay.h"

#include "link/DeviceLink.h"
#include "link/StatusTimer.h"
#include "shell/TerminalPage.h"
#include "shell/frmJVaneLux.h"
#include "support/PanelFakes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <semaphore>
#include <thread>

using namespace jvane;
using namespace jvane::test;

namespace {

XServer *server = nullptr;

// How late the converter answers the status query of a check.
constexpr int SlowStatusMs = 1500;
// The input aspect every column starts from (1.33333).
constexpr int AspectStart = 133333;

struct XRig {
    TempDataDir data;
    RealClock clock;
    ScriptedDialogs dialogs;
    TestTerminator terminator;
    FakeConverter converter;
    FakeCommPort port{&converter};
    std::vector<PageSource *> pageSources;
    std::unique_ptr<frmJVaneLux> w;

    XRig()
    {
        port.setPortOpen(true);
        w = std::make_unique<frmJVaneLux>(ShellServices{clock, dialogs, terminator, port, nullptr, pageSources},
                                          PanelFakes::startupState());
        w->move(0, 0);
        w->Form_Load();
        w->show();
        XHands(server->display()).focus(w->winId());
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the window did not become active");
    }
    template <typename T> T *child(const char *name) const { return w->findChild<T *>(QLatin1String(name)); }
    QPoint on(QWidget *control) const { return control->mapToGlobal(control->rect().center()); }
    // A spot of the window where a click or a pointer at rest does nothing.
    QPoint away() const { return w->mapToGlobal(QPoint(w->width() - 4, w->height() - 4)); }
    StatusTimer &status() const { return w->link().statusTimer(); }
    void setStatusChecks(bool on)
    {
        if (status().statusOn() != on)
            status().cmdTimer7OnOff_Click();
    }
};

XRig *rig = nullptr;

using Script = std::function<void(XHands &)>;

struct Outcome {
    QStringList wire;
    QString box;
    int page = -1;
};

// Runs `script` with the operator's hands, inside a slow status check or outside any; returns
// what the converter received meanwhile (status queries left out) and what the window shows.
Outcome perform(const Script &script, bool insideACheck, const QString &statusAnswer = {})
{
    XRig &r = *rig;
    r.setStatusChecks(insideACheck);
    r.status().stop();
    QTest::qWait(300);
    r.converter.clearReceived();

    std::binary_semaphore go(0);
    std::atomic<bool> done = false;
    std::thread hands([&] {
        XHands h(server->display());
        go.acquire();
        if (h.ok())
            script(h);
        done = true;
    });

    if (insideACheck) {
        // The check's first query is answered late, its second at once; both with the status
        // the row asks for.
        int queries = 0;
        const QString status =
            statusAnswer.isEmpty() ? r.converter.value(QStringLiteral("in.status")) : statusAnswer;
        r.converter.setHook([&, status](const QString &line, QString &reply) {
            if (line != QLatin1String("in.status?") || queries >= 2)
                return false;
            reply = QStringLiteral("201;in.status=%1;").arg(status);
            if (queries++ > 0)
                return true;
            const QByteArray answer = reply.toLatin1() + "\r\n";
            QTimer::singleShot(SlowStatusMs, &r.port, [&r, answer] { r.port.inject(answer); });
            go.release();
            reply.clear();
            return true;
        });
        QTimer::singleShot(0, &r.status().Timer7(), [&r] { Q_EMIT r.status().Timer7().timeout(); });
    } else {
        go.release();
    }
    while (!done)
        QTest::qWait(20);
    hands.join();
    // What the last input set going comes to an end.
    QTest::qWait(1200);
    r.converter.setHook({});
    r.setStatusChecks(false);

    Outcome o;
    for (const QString &line : r.converter.received())
        if (line != QLatin1String("in.status?"))
            o.wire += line;
    o.box = r.w->terminal()->txt1()->text();
    o.page = r.w->CurrentPage();
    return o;
}

enum class Sequence { ClickAndMoveOn, ClickAndStay, TwoClicks, DoubleClick, AltShortcut, TypeAfterEnter, HoldAcross };

} // namespace

class TestXInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sameWireInsideACheck_data();
    void sameWireInsideACheck();
    void clickInACheckThatEndsInAResetIsDropped();
};

void TestXInput::initTestCase()
{
    rig = new XRig;
    QVERIFY(XHands(server->display()).ok());
}

void TestXInput::cleanupTestCase()
{
    delete rig;
    rig = nullptr;
}

void TestXInput::sameWireInsideACheck_data()
{
    QTest::addColumn<Sequence>("sequence");
    QTest::newRow("zoom arrow clicked, pointer moved on at once") << Sequence::ClickAndMoveOn;
    QTest::newRow("zoom arrow clicked, pointer left on it") << Sequence::ClickAndStay;
    QTest::newRow("two clicks on \"+.01\" 0.12 s apart") << Sequence::TwoClicks;
    QTest::newRow("double click on \"+.01\"") << Sequence::DoubleClick;
    QTest::newRow("Alt+S on the Terminal with \"abc\" typed") << Sequence::AltShortcut;
    QTest::newRow("\"abcdef\" typed at once after Enter on the Terminal") << Sequence::TypeAfterEnter;
    QTest::newRow("pan step \">\" held across the check") << Sequence::HoldAcross;
}

void TestXInput::sameWireInsideACheck()
{
    QFETCH(Sequence, sequence);
    XRig &r = *rig;
    QPoint target;
    const auto setUp = [&] {
        switch (sequence) {
        case Sequence::ClickAndMoveOn:
        case Sequence::ClickAndStay:
            r.w->cmdMain_Click(15);
            target = r.on(r.child<QPushButton>("VZPL"));
            break;
        case Sequence::HoldAcross:
            r.w->cmdMain_Click(13);
            target = r.on(r.child<QPushButton>("PanR1"));
            break;
        case Sequence::TwoClicks:
        case Sequence::DoubleClick:
            r.w->cmdMain_Click(3);
            r.w->vsTabTools()->setCurrentIndex(1);
            target = r.on(r.child<QPushButton>("ARI_4"));
            break;
        case Sequence::AltShortcut:
        case Sequence::TypeAfterEnter:
            r.w->cmdMain_Click(5);
            r.w->terminal()->txt1()->setText(sequence == Sequence::AltShortcut ? QStringLiteral("abc")
                                                                              : QStringLiteral("version.ver?"));
            r.w->terminal()->txt1()->setFocus();
            target = r.on(r.w->terminal()->txt1());
            break;
        }
        // Every column starts from the same settings.
        r.child<QSlider>("HSInAspect")->setValue(AspectStart);
        r.child<QPushButton>("cmdZoomReset")->click();
        QTest::qWait(200);
    };
    const Script script = [&](XHands &h) {
        h.moveTo(target);
        XHands::pause(250);
        switch (sequence) {
        case Sequence::ClickAndMoveOn:
            h.click();
            XHands::pause(40);
            h.moveTo(r.away());
            break;
        case Sequence::ClickAndStay:
            h.click();
            break;
        case Sequence::TwoClicks:
            h.click();
            XHands::pause(120);
            h.click();
            break;
        case Sequence::DoubleClick:
            h.click();
            XHands::pause(60);
            h.click();
            break;
        case Sequence::AltShortcut:
            h.key("s", true);
            break;
        case Sequence::TypeAfterEnter:
            h.key("Return");
            h.type(QStringLiteral("abcdef"), 100);
            break;
        case Sequence::HoldAcross:
            h.press();
            XHands::pause(SlowStatusMs + 1500);
            h.release();
            break;
        }
    };

    setUp();
    const Outcome outside = perform(script, false);
    setUp();
    const Outcome inside = perform(script, true);

    QVERIFY2(!outside.wire.isEmpty(), "the sequence sent nothing even outside a check");
    if (sequence == Sequence::HoldAcross) {
        // The repeat runs as long as the button is held after its press is taken, and the pan
        // moves on from where the last column left it: the same steps, in their number and
        // values as time gave them.
        const auto steps = [](const QStringList &wire) {
            QStringList shapes;
            for (QString line : wire)
                shapes += line.replace(QRegularExpression(QStringLiteral("-?[0-9.]+")), QStringLiteral("#"));
            shapes.removeDuplicates();
            return shapes;
        };
        const QString seen = inside.wire.join(QLatin1Char(' ')) + QStringLiteral(" | ") + outside.wire.join(QLatin1Char(' '));
        QVERIFY2(inside.wire.size() >= 2 && outside.wire.size() >= 2, qPrintable(seen));
        QCOMPARE(steps(inside.wire), steps(outside.wire));
        return;
    }
    QCOMPARE(inside.wire, outside.wire);
    if (sequence == Sequence::TypeAfterEnter) {
        QCOMPARE(outside.box, QStringLiteral("abcdef"));
        QCOMPARE(inside.box, QStringLiteral("abcdef"));
    }
}

void TestXInput::clickInACheckThatEndsInAResetIsDropped()
{
    XRig &r = *rig;
    r.w->cmdMain_Click(5);
    QTest::qWait(200);
    const QPoint videoOut = r.on(r.w->cmdMain(9));
    // The check's status asks for a reset; the converter is normal again when the reset asks.
    const Outcome o = perform(
        [&](XHands &h) {
            h.moveTo(videoOut);
            XHands::pause(250);
            h.click();
        },
        true, QStringLiteral("1"));
    QVERIFY(o.wire.contains(QStringLiteral("reset!")));
    QVERIFY(o.page != 9);
}

int main(int argc, char **argv)
{
    XServer x;
    if (const QString failed = x.start(); !failed.isEmpty()) {
        qCritical("%s", qPrintable(failed));
        return 1;
    }
    server = &x;
    // The real platform's input path: this test runs on the X server it started, whatever the
    // suite's platform is.
    qputenv("DISPLAY", x.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestXInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_xinput.moc"
