/*
 * Checks guarded, which runs a body and hands any failure to an error handler. An AppError or a
 * standard exception reaches the handler as one AppError, and guarded returns false. A body that
 * returns normally gives true and leaves the handler uncalled. A termination request from
 * TestTerminator is not treated as an error and propagates out of guarded.
 */
#include "common/AppError.h"
#include "common/Guarded.h"
#include "support/TestTerminator.h"

#include <QTest>

#include <stdexcept>

using namespace jvane;

class TestGuarded : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void errorsTakeTheHandlersErrorPath_data();
    void errorsTakeTheHandlersErrorPath();
    void terminationPassesThrough();
};

void TestGuarded::errorsTakeTheHandlersErrorPath_data()
{
    // kind selects what the body throws. number and description are what the handler must receive.
    // A std::runtime_error is expected to arrive as errc::Internal with its what() text as the
    // description.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::newRow("no error") << 0 << 0 << QString();
    QTest::newRow("run-time error") << 1 << int(errc::SubscriptOutOfRange) << "Subscript out of range";
    QTest::newRow("negative database error") << 2 << -2147467259 << "Unspecified error";
    QTest::newRow("library exception") << 3 << int(errc::Internal) << "bad thing";
}

void TestGuarded::errorsTakeTheHandlersErrorPath()
{
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(QString, description);
    QList<AppError> reported;
    const bool ok = guarded(
        [&] {
            switch (kind) {
            case 1:
                throw AppError::subscriptOutOfRange(QStringLiteral("table"));
            case 2:
                throw AppError(-2147467259, QStringLiteral("Unspecified error"), QStringLiteral("db"));
            case 3:
                throw std::runtime_error("bad thing");
            default:
                break;
            }
        },
        [&](const AppError &e) { reported += e; });
    QCOMPARE(ok, kind == 0);
    // Exactly one report for any failing kind, none for kind 0.
    QCOMPARE(reported.size(), kind == 0 ? 0 : 1);
    if (kind != 0) {
        QCOMPARE(reported.first().number(), number);
        QCOMPARE(reported.first().description(), description);
    }
}

void TestGuarded::terminationPassesThrough()
{
    // Ending the program is not an error a handler may swallow.
    test::TestTerminator terminator;
    bool cleaned = false;
    terminator.addCleanup([&] { cleaned = true; });
    int errorPaths = 0;
    try {
        // terminate(0) must leave guarded as TerminateRequested. QFAIL below is reached only if
        // guarded returned normally.
        guarded([&] { terminator.terminate(0); }, [&](const AppError &) { ++errorPaths; });
        QFAIL("termination was swallowed");
    } catch (const test::TerminateRequested &t) {
        QCOMPARE(t.exitCode, 0);
    }
    QCOMPARE(errorPaths, 0);
    // The cleanup registered before termination must have run, and terminate must have been called
    // exactly once.
    QVERIFY(cleaned);
    QCOMPARE(terminator.calls, 1);
}

QTEST_GUILESS_MAIN(TestGuarded)
#include "tst_common_guarded.moc"
