/*
 * Checks that the flag scopes and the busy-window holds put state back however their block ends.
 * BatchScope and FormatChangeScope each raise a PanelState flag for their lifetime and give back
 * the value they found. guarded runs a block and hands a thrown AppError to its handler instead of
 * letting it escape. WindowBusy reports each change through the callback it was built with, and
 * its Hold objects nest, so only the outermost one's end makes the window usable again.
 */
#include "common/AppError.h"
#include "common/FlagScopes.h"
#include "common/Guarded.h"
#include "common/WindowBusy.h"

#include <QTest>

using namespace jvane;

class TestScopes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void flagComesBackOnEveryWayOut_data();
    void flagComesBackOnEveryWayOut();
    void windowIsGivenBackByTheOutermostHolder();
    void windowComesBackAfterAnError();
};

void TestScopes::flagComesBackOnEveryWayOut_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("fails");
    QTest::newRow("clear, ends normally") << 0 << false;
    QTest::newRow("clear, error") << 0 << true;
    // A batch inside a batch: the inner end leaves the outer batch on.
    QTest::newRow("already set, ends normally") << 1 << false;
    QTest::newRow("already set, error") << 1 << true;
}

void TestScopes::flagComesBackOnEveryWayOut()
{
    QFETCH(int, before);
    QFETCH(bool, fails);
    PanelState state;
    // Both flags start at the row's value, so the rows that start at 1 show that each scope
    // restores what it found, not zero.
    state.BatchUpdate = before;
    state.FormatChangeActive = before;
    int batchInside = -1;
    int formatInside = -1;
    // With an empty handler, guarded swallows the thrown error and the test goes on to the checks
    // below, by which time both scope destructors have run.
    guarded(
        [&] {
            BatchScope batch(state);
            FormatChangeScope change(state);
            batchInside = state.BatchUpdate;
            formatInside = state.FormatChangeActive;
            if (fails)
                throw AppError::invalidArgument(QStringLiteral("test"));
        },
        {});
    QCOMPARE(batchInside, 1);
    QCOMPARE(formatInside, 1);
    QCOMPARE(state.BatchUpdate, before);
    QCOMPARE(state.FormatChangeActive, before);
}

void TestScopes::windowIsGivenBackByTheOutermostHolder()
{
    QList<bool> applied;
    bool windowEnabled = true;
    WindowBusy busy([&](bool b) {
        applied += b;
        windowEnabled = !b;
    });
    {
        WindowBusy::Hold push(busy);
        QVERIFY(!windowEnabled);
        {
            WindowBusy::Hold setter(busy);
            // The setter's own ending gives the window back directly...
            windowEnabled = true;
        }
        // ...which the push, still running, overrules.
        QVERIFY(!windowEnabled);
        QVERIFY(busy.isBusy());
    }
    QVERIFY(windowEnabled);
    QVERIFY(!busy.isBusy());
    // The callback saw true for the push, true for the setter, true again when the setter ended
    // while the push still held, and false only when the push ended.
    QCOMPARE(applied, (QList<bool>{true, true, true, false}));
}

void TestScopes::windowComesBackAfterAnError()
{
    bool windowEnabled = true;
    WindowBusy busy([&](bool b) { windowEnabled = !b; });
    bool enabledInErrorPath = false;
    guarded(
        [&] {
            WindowBusy::Hold hold(busy);
            throw AppError::invalidArgument(QStringLiteral("test"));
        },
        [&](const AppError &) { enabledInErrorPath = windowEnabled; });
    QVERIFY(enabledInErrorPath);
    QCOMPARE(busy.depth(), 0);
}

QTEST_GUILESS_MAIN(TestScopes)
#include "tst_common_scopes.moc"
