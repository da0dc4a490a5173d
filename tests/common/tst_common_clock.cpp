/*
 * Exercises the clock layer: Delay and waitUntil on RealClock and on the test VirtualClock,
 * virtual timers, and Clock::serveWaitingInput. Event-loop rows post queued calls or timers, then
 * check whether the wait ran them. Virtual rows also check that virtual time moves only by the
 * waited amount. PressedWindow records, for each mouse press, whether it arrived while WorkDepth
 * was above zero. The serve rows use that record to show that every click came as the program's
 * work.
 */
#include "common/Clock.h"
#include "common/Guarded.h"
#include "support/PlatformInput.h"
#include "support/VirtualClock.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace jvane;
namespace platform = jvane::test::platform;

namespace {

// A window that notes the presses it takes, and whether each came as the program's work.
class PressedWindow : public QWindow {
public:
    // One entry per press, true when WorkDepth::current() was above zero when the press arrived.
    QList<bool> presses;
    // Runs as the first press is taken: the platform passes more on.
    std::function<void()> onFirstPress;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        presses += WorkDepth::current() > 0;
        // Fires only when the list reaches size 1, so the second click cannot start the chain
        // again.
        if (presses.size() == 1 && onFirstPress)
            onFirstPress();
    }
};

} // namespace

class TestClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zeroOrNegativeDelayDoesNotYield_data();
    void zeroOrNegativeDelayDoesNotYield();
    void realDelayWaitsAndServesEvents();
    void realWaitEndsOnCondition();
    void virtualTimersFireInOrderDuringWaits();
    void virtualWaitRunsQueuedEvents();
    void waitingInputIsServedUntilNoneIsLeft_data();
    void waitingInputIsServedUntilNoneIsLeft();
};

void TestClock::zeroOrNegativeDelayDoesNotYield_data()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -1.0;
}

void TestClock::zeroOrNegativeDelayDoesNotYield()
{
    QFETCH(double, seconds);
    RealClock clock;
    bool served = false;
    // The call is queued before Delay. If it is still unserved afterwards, Delay returned without
    // running the event loop. The explicit processEvents then shows the call really was waiting.
    QMetaObject::invokeMethod(this, [&] { served = true; }, Qt::QueuedConnection);
    QCOMPARE(Delay(clock, seconds), 0.0);
    QVERIFY(!served);
    QCoreApplication::processEvents();
    QVERIFY(served);
}

void TestClock::realDelayWaitsAndServesEvents()
{
    RealClock clock;
    bool served = false;
    // The 20 ms timer falls inside the 0.1 s delay, so served being true proves Delay runs events
    // while it waits.
    QTimer::singleShot(20, this, [&] { served = true; });
    const double start = clock.now();
    Delay(clock, 0.1);
    const double waited = clock.now() - start;
    QVERIFY2(waited >= 0.1, qPrintable(QString::number(waited)));
    QVERIFY(served);
}

void TestClock::realWaitEndsOnCondition()
{
    RealClock clock;
    bool replied = false;
    QTimer::singleShot(30, this, [&] { replied = true; });
    const double start = clock.now();
    // The condition turns true at about 30 ms. The 5 s bound shows the wait ended on the
    // condition, not on the 10 s limit.
    QVERIFY(clock.waitUntil(10.0, [&] { return replied; }));
    QVERIFY(clock.now() - start < 5.0);
    // A condition that never holds must make waitUntil give false once 0.05 s have passed.
    QVERIFY(!clock.waitUntil(0.05, [] { return false; }));
}

void TestClock::virtualTimersFireInOrderDuringWaits()
{
    test::VirtualClock clock;
    ClockTimer *fast = clock.createTimer(this);
    ClockTimer *slow = clock.createTimer(this);
    fast->setInterval(200);
    slow->setInterval(700);
    QStringList fired;
    // The strings print virtual now(), which starts at 1000.0, so the timestamps read 1000.x.
    connect(fast, &ClockTimer::timeout, this, [&] { fired += QStringLiteral("fast@%1").arg(clock.now(), 0, 'f', 1); });
    connect(slow, &ClockTimer::timeout, this, [&] { fired += QStringLiteral("slow@%1").arg(clock.now(), 0, 'f', 1); });
    fast->start();
    slow->start();
    const double start = clock.now();
    // Exact QCOMPARE on 0.8 holds because virtual time advances by precisely the waited amount.
    Delay(clock, 0.8);
    QCOMPARE(clock.now() - start, 0.8);
    // Timers fire by virtual time, not by creation order. In 0.8 s the 0.2 s timer fires four
    // times, and the 0.7 s timer's one firing falls between its third and fourth.
    QCOMPARE(fired, (QStringList{"fast@1000.2", "fast@1000.4", "fast@1000.6", "slow@1000.7", "fast@1000.8"}));
    slow->stop();
    fired.clear();
    Delay(clock, 0.2);
    // With slow stopped, the next 0.2 s brings only the fast timer's fifth firing at 1001.0.
    QCOMPARE(fired, QStringList{"fast@1001.0"});
}

void TestClock::virtualWaitRunsQueuedEvents()
{
    test::VirtualClock clock;
    bool replied = false;
    QMetaObject::invokeMethod(this, [&] { replied = true; }, Qt::QueuedConnection);
    const double start = clock.now();
    QVERIFY(clock.waitUntil(5.0, [&] { return replied; }));
    // The queued call satisfies the condition without any virtual time passing, so now() still
    // equals start.
    QCOMPARE(clock.now(), start);
}

void TestClock::waitingInputIsServedUntilNoneIsLeft_data()
{
    // batches is the number of clicks sent. turnsBetween is how many queued event-loop turns pass
    // between the first press and the second click.
    QTest::addColumn<int>("batches");
    QTest::addColumn<int>("turnsBetween");
    QTest::newRow("nothing kept") << 0 << 0;
    QTest::newRow("one click") << 1 << 0;
    QTest::newRow("a second click passed on after the first is taken") << 2 << 1;
    QTest::newRow("a second click passed on a turn later still") << 2 << 2;
}

// The platform may pass kept input on to Qt a turn or two after the window has taken what came
// before it; the one serve hands all of it over, as the program's work.
void TestClock::waitingInputIsServedUntilNoneIsLeft()
{
    QFETCH(int, batches);
    QFETCH(int, turnsBetween);
    PressedWindow window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto click = [&window] {
        platform::press(&window, QPoint(50, 50));
        platform::release(&window, QPoint(50, 50));
    };
    // The second batch comes `turnsBetween` turns of the event loop after the first press (what
    // is still on its way when the row ends goes with the window).
    std::function<void(int)> passOn = [&](int turns) {
        // Each nonzero turn reposts itself to the window with one turn fewer. For example, 2 posts
        // twice and then clicks.
        if (turns == 0)
            click();
        else
            QMetaObject::invokeMethod(&window, [&passOn, turns] { passOn(turns - 1); }, Qt::QueuedConnection);
    };
    // The second click is started from inside the first press handler, so it only exists once
    // serveWaitingInput has delivered the first.
    if (batches > 1)
        window.onFirstPress = [&] { passOn(turnsBetween); };
    if (batches > 0)
        click();

    // A single serve must return true when anything was waiting and deliver every press, each
    // counted as work. With zero batches the expected list is empty.
    QCOMPARE(Clock::serveWaitingInput(), batches > 0);
    QCOMPARE(window.presses, QList<bool>(batches, true));
}

QTEST_MAIN(TestClock)
#include "tst_common_clock.moc"
