// While another program holds the database the panel waits for it as it waits for the
// converter: its timers run, the window is drawn and a network client's state check is
// answered; the action then goes on, or says what it did not do once the wait is over.

#include "NetworkTestClient.h"
#include "ShellRig.h"
#include "../data/ClockedHolder.h"

#include "data/DataFolder.h"
#include "data/Schema.h"
#include "storage/pages/ImportExportPage.h"
#include "ui/BusyPointer.h"
#include "support/SettingFileRows.h"
#include "ui/ButtonArray.h"

#include <QDBusPendingCallWatcher>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// Counts the window's paint events while `counting` says so.
class PaintCount : public QObject {
public:
    explicit PaintCount(std::function<bool()> counting) : counting_(std::move(counting)) {}
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && counting_())
            ++paints;
        return false;
    }

private:
    std::function<bool()> counting_;
};

} // namespace

class TestDatabaseWait : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        useFusion();
        QVERIFY(bus_.start());
    }
    void panelIsServedWhileTheDatabaseIsHeld_data();
    void panelIsServedWhileTheDatabaseIsHeld();
    void importHeldForWritingSaysWhatItDidNotImport_data();
    void importHeldForWritingSaysWhatItDidNotImport();

private:
    PrivateSessionBus bus_;
};

void TestDatabaseWait::panelIsServedWhileTheDatabaseIsHeld_data()
{
    QTest::addColumn<double>("holdSeconds");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("let go after 3 s") << 3.0 << QStringList{};
    QTest::newRow("held beyond the wait")
        << 35.0
        << QStringList{"Error: The setting file \"Arena\" was not recalled: another program holds the database "
                       "(database is locked).\rSource:SQLite"};
}

void TestDatabaseWait::panelIsServedWhileTheDatabaseIsHeld()
{
    QFETCH(double, holdSeconds);
    QFETCH(QStringList, boxes);
    ShellRig rig;
    auto w = rig.loadedWindow();
    addSettingFile(databasePath(), QStringLiteral("Arena"));
    QCOMPARE(w->startNetworkControl(QStringLiteral("JVane"), bus_.connect(QStringLiteral("waiting-panel"))),
             JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("waiting-client"));
    w->settingFiles().cmdFile_Click(0);
    w->settingFiles().openPanel().List201_Click(0);
    QCOMPARE(w->settingFiles().openPanel().txt201(), QStringLiteral("Arena"));
    const QString status = w->Stat(2)->text();
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    QList<bool> boxUnderBusyPointer;
    rig.dialogs.whileNextBox([&] { boxUnderBusyPointer += BusyPointer::isBusy(); });
    rig.converter.clearReceived();

    ClockedHolder holder(rig.clock, Hold::Exclusive, holdSeconds);
    QVERIFY(holder.isHolding());
    PaintCount paintsWhileHeld([&] { return holder.isHolding(); });
    w->installEventFilter(&paintsWhileHeld);
    const double start = rig.clock.now();
    // When the wait for the file ended, in seconds from the action's start.
    double waited = -1;
    SharedConnection &connection = w->dataConnection().connection();
    connection.setLockWaitShown([&, shown = connection.lockWaitShown()](bool waiting) {
        shown(waiting);
        if (!waiting)
            waited = rig.clock.now() - start;
    });
    // One second into the wait: the window asks to be drawn again, and a client asks for the
    // panel's state.
    struct Seen {
        bool busyPointer = false;
        bool takesInput = true;
        double at = -1;
        double answeredAt = -1;
        bool answeredWhileHeld = false;
    } seen;
    std::unique_ptr<QDBusPendingCallWatcher> checkState;
    std::unique_ptr<ClockTimer> second(rig.clock.createTimer(nullptr));
    second->setInterval(1000);
    QObject::connect(second.get(), &ClockTimer::timeout, second.get(), [&] {
        second->stop();
        seen.at = rig.clock.now() - start;
        seen.busyPointer = BusyPointer::isBusy();
        seen.takesInput = w->windowBusy().takesInput();
        w->update();
        checkState = std::make_unique<QDBusPendingCallWatcher>(
            client.call(QStringLiteral("CheckState"), {}, QStringLiteral("com.orrerylabs.JVane")));
        QObject::connect(checkState.get(), &QDBusPendingCallWatcher::finished, checkState.get(), [&] {
            seen.answeredAt = rig.clock.now() - start;
            seen.answeredWhileHeld = holder.isHolding();
        });
    });
    second->start();

    w->settingFiles().openPanel().cmdRecall_Click();
    const bool heldAtTheEnd = holder.isHolding();
    const QStringList wire = rig.converter.received();
    holder.release();
    w->removeEventFilter(&paintsWhileHeld);

    // During the wait: the timer ran on time, under the busy pointer with input refused; the
    // window was drawn; the client's state check was answered at once.
    QCOMPARE(seen.at, 1.0);
    QVERIFY(seen.busyPointer);
    QVERIFY(!seen.takesInput);
    QVERIFY(paintsWhileHeld.paints > 0);
    QVERIFY(checkState && checkState->isFinished());
    QVERIFY2(!checkState->isError(), qPrintable(checkState->error().message()));
    QVERIFY(seen.answeredWhileHeld);
    // Within seconds of its call, long before a client gives up on it (25 s).
    QVERIFY2(seen.answeredAt >= seen.at && seen.answeredAt < 5.0, qPrintable(QString::number(seen.answeredAt)));

    QCOMPARE(rig.dialogs.texts(), boxes);
    QVERIFY(!BusyPointer::isBusy());
    QVERIFY(w->windowBusy().takesInput());
    if (boxes.isEmpty()) {
        // Went on as soon as the file was let go: the recall reached the converter.
        QVERIFY(!heldAtTheEnd);
        QVERIFY2(waited > holdSeconds - 1e-6 && waited < holdSeconds + 0.1, qPrintable(QString::number(waited)));
        QCOMPARE(w->Stat(2)->text(), QStringLiteral("File: Arena"));
        QVERIFY2(wire.join(QLatin1Char('\n')).contains(QLatin1String("out.format=12")),
                 qPrintable(wire.join(QLatin1Char('\n'))));
    } else {
        // Half a minute, then the box says what was not done, under the normal pointer.
        QVERIFY(heldAtTheEnd);
        QVERIFY2(waited > 30.0 - 1e-6 && waited < 30.0 + 1e-6, qPrintable(QString::number(waited)));
        QCOMPARE(boxUnderBusyPointer, QList<bool>{false});
        QCOMPARE(w->Stat(2)->text(), status);
        // Nothing went out: a status check that fell due waits for the panel, which waited for
        // the database and then for the operator's answer.
        QVERIFY2(wire.isEmpty(), qPrintable(wire.join(QLatin1Char('|'))));
    }
}

void TestDatabaseWait::importHeldForWritingSaysWhatItDidNotImport_data()
{
    QTest::addColumn<double>("holdSeconds");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("saved");
    QTest::newRow("let go within the wait") << 1.0 << QStringList{} << QStringList{"Studio"};
    QTest::newRow("held beyond the wait")
        << 3.0
        << QStringList{"Error: 1 of 1 setting files were not imported: another program holds the database "
                       "(database is locked).\rSource:SQLite"}
        << QStringList{};
}

void TestDatabaseWait::importHeldForWritingSaysWhatItDidNotImport()
{
    QFETCH(double, holdSeconds);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, saved);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().ModuleConfig = 31;
    SharedConnection &connection = w->dataConnection().connection();
    connection.setBusyTimeout(2000);
    const QString importFile = rig.data.filePath(QStringLiteral("from elsewhere.db"));
    addSettingFile(importFile, QStringLiteral("Studio"));
    ImportExportPage *page = w->importExportPage();
    w->cmdMain_Click(2);
    rig.dialogs.chooseFile(importFile);
    QTest::mouseClick(page->cmdDatabase()[0], Qt::LeftButton);
    QTest::mouseClick(page->cmdSelPreset()[1], Qt::LeftButton);
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);

    // The file can be read, not written: the import finds the names, then waits to write.
    ClockedHolder holder(rig.clock, Hold::Writing, holdSeconds);
    QVERIFY(holder.isHolding());
    QTest::mouseClick(page->cmdSelPreset()[2], Qt::LeftButton);
    holder.release();

    QCOMPARE(rig.dialogs.texts(), boxes);
    QStringList names;
    QSqlQuery q(ClockedHolder::database());
    q.exec(QStringLiteral("SELECT Name FROM saved ORDER BY rowid"));
    while (q.next())
        names += q.value(0).toString();
    QCOMPARE(names, saved);
}

QTEST_MAIN(TestDatabaseWait)
#include "tst_shell_dbwait.moc"
