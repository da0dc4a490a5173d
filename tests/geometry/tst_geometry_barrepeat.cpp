// A bar's arrow pressed and let go through the platform's own path, while the handler of each
// step takes as long as a converter that answers late (it waits on the real clock, timers
// served): the bar steps once for a click and, held, one step after another, never one inside
// another, and nothing after the release.

#include "common/AppError.h"
#include "common/Clock.h"
#include "geometry/ScrollBarModel.h"
#include "geometry/pages/ScrollBarView.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>

using namespace jvane;

namespace {

// How the handler of a step ends.
enum class StepEnd {
    Answered,
    // It raises an error: the bar's error path runs.
    Error,
    // It shows a box (as an error of its own would), and the operator lets go of the mouse while
    // the box is open.
    BoxTakesTheRelease,
};

struct BarRig {
    RealClock clock;
    ScrollBarModel model{QStringLiteral("Vscale111"), 1, 1000, 1, 20};
    QWidget window;
    ScrollBarView *view = nullptr;
    QElapsedTimer time;
    // When each step began (ms) and the value it stepped to.
    QList<qint64> starts;
    QList<int> values;
    int errors = 0;
    int stepMs = 0;
    StepEnd end = StepEnd::Answered;

    BarRig()
    {
        model.setValue(50);
        view = new ScrollBarView(model, Qt::Horizontal, [this](const AppError &) { ++errors; }, &window);
        view->setGeometry(10, 10, 200, 20);
        window.resize(220, 40);
        model.setChangeHandler([this] { step(); });
        time.start();
    }

    void step()
    {
        starts += time.elapsed();
        values += model.Value();
        switch (end) {
        case StepEnd::Answered:
            clock.wait(stepMs / 1000.0);
            break;
        case StepEnd::Error:
            clock.wait(stepMs / 1000.0);
            throw AppError(errc::PortIoFailure, QStringLiteral("the line broke"));
        case StepEnd::BoxTakesTheRelease: {
            QDialog box(&window);
            box.setModal(true);
            box.show();
            clock.wait(stepMs / 2000.0);
            release();
            clock.wait(stepMs / 2000.0);
            break;
        }
        }
    }

    QPoint rightArrow() const { return view->geometry().topRight() + QPoint(-3, view->height() / 2); }
    void press() { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, rightArrow()); }
    void release() { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, rightArrow()); }

    QString seen() const
    {
        QStringList steps;
        for (int i = 0; i < values.size(); ++i)
            steps += QStringLiteral("%1 at %2 ms").arg(values[i]).arg(starts[i]);
        return steps.join(QStringLiteral(", "));
    }
};

} // namespace

class TestBarRepeat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stepsOnlyBetweenAnswers_data();
    void stepsOnlyBetweenAnswers();
    void repeatEndsWithTheBox_data();
    void repeatEndsWithTheBox();
};

void TestBarRepeat::stepsOnlyBetweenAnswers_data()
{
    QTest::addColumn<int>("stepMs");
    // 0: let go as soon as the press is handled.
    QTest::addColumn<int>("holdMs");
    QTest::newRow("click, quick converter") << 0 << 0;
    QTest::newRow("click, answers 0.8 s late") << 800 << 0;
    QTest::newRow("held 1.5 s, quick converter") << 0 << 1500;
    QTest::newRow("held 1.5 s, answers 0.6 s late") << 600 << 1500;
}

void TestBarRepeat::stepsOnlyBetweenAnswers()
{
    QFETCH(int, stepMs);
    QFETCH(int, holdMs);
    BarRig r;
    r.stepMs = stepMs;
    r.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));

    r.press();
    // The operator's time, not a wait of the panel's: the bar repeats only while the panel is free.
    QTest::qWait(holdMs);
    // Counted, not timed: a tick that fell due as the hold ended steps in the same millisecond
    // the release goes out, and is still one made while the arrow was held.
    const qint64 letGo = r.time.elapsed();
    const qsizetype stepsWhileHeld = r.values.size();
    r.release();
    // Longer than the bar waits before it repeats.
    QTest::qWait(700);

    QVERIFY2(!r.values.isEmpty() && r.values.first() == 51, qPrintable(r.seen()));
    if (holdMs == 0) {
        QVERIFY2(r.values.size() == 1, qPrintable(r.seen()));
        return;
    }
    QVERIFY2(r.values.size() >= 2, qPrintable(r.seen()));
    for (int i = 1; i < r.values.size(); ++i) {
        QVERIFY2(r.values[i] == r.values[i - 1] + 1, qPrintable(r.seen()));
        QVERIFY2(r.starts[i] - r.starts[i - 1] >= stepMs, qPrintable(r.seen()));
    }
    QVERIFY2(r.values.size() == stepsWhileHeld,
             qPrintable(QStringLiteral("let go at %1 ms: %2").arg(letGo).arg(r.seen())));
}

void TestBarRepeat::repeatEndsWithTheBox_data()
{
    QTest::addColumn<StepEnd>("end");
    QTest::addColumn<int>("errors");
    QTest::newRow("the step's error") << StepEnd::Error << 1;
    QTest::newRow("let go while the step's box is open") << StepEnd::BoxTakesTheRelease << 0;
}

// A step that ends in a box ends the repeat: the operator, asked, is not stepped on, and a
// release the box took (the bar never sees it) leaves nothing repeating.
void TestBarRepeat::repeatEndsWithTheBox()
{
    QFETCH(StepEnd, end);
    QFETCH(int, errors);
    BarRig r;
    r.stepMs = 600;
    r.end = end;
    r.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));

    r.press();
    QTest::qWait(1000);
    if (end == StepEnd::Error)
        r.release();
    QTest::qWait(200);

    QVERIFY2(r.values == QList<int>{51}, qPrintable(r.seen()));
    QCOMPARE(r.errors, errors);
}

QTEST_MAIN(TestBarRepeat)

#include "tst_geometry_barrepeat.moc"
