#include "common/Clock.h"
#include "support/VirtualClock.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

using namespace jvane;

class TestClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zeroOrNegativeDelayDoesNotYield_data();
    void zeroOrNegativeDelayDoesNotYield();
    void realDelayWaitsAndServesEvents();
    void realWaitEndsOnCondition();
    void virtualTimersFireInOrderDuringWaits();
    void virtualWaitRunsQueuedEvents();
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
    QVERIFY(clock.waitUntil(10.0, [&] { return replied; }));
    QVERIFY(clock.now() - start < 5.0);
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
    connect(fast, &ClockTimer::timeout, this, [&] { fired += QStringLiteral("fast@%1").arg(clock.now(), 0, 'f', 1); });
    connect(slow, &ClockTimer::timeout, this, [&] { fired += QStringLiteral("slow@%1").arg(clock.now(), 0, 'f', 1); });
    fast->start();
    slow->start();
    const double start = clock.now();
    Delay(clock, 0.8);
    QCOMPARE(clock.now() - start, 0.8);
    QCOMPARE(fired, (QStringList{"fast@1000.2", "fast@1000.4", "fast@1000.6", "slow@1000.7", "fast@1000.8"}));
    slow->stop();
    fired.clear();
    Delay(clock, 0.2);
    QCOMPARE(fired, QStringList{"fast@1001.0"});
}

void TestClock::virtualWaitRunsQueuedEvents()
{
    test::VirtualClock clock;
    bool replied = false;
    QMetaObject::invokeMethod(this, [&] { replied = true; }, Qt::QueuedConnection);
    const double start = clock.now();
    QVERIFY(clock.waitUntil(5.0, [&] { return replied; }));
    QCOMPARE(clock.now(), start);
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_common_clock.moc"
