// The exchange of setting files while another program holds a database file, the program's own or
// the exchange's: the wait is the window's own (its clock, the window held under the busy
// pointer); let go within it, the exchange goes on; held beyond it, one box says what was not
// done, under the normal pointer, and the wizard stays with the names chosen for another try.
// An export whose file cannot be written ends the same way, its box naming the file and why.

#include "ShellRig.h"
#include "../data/ClockedHolder.h"

#include "data/DataFolder.h"
#include "storage/pages/ImportExportPage.h"
#include "support/BoxTexts.h"
#include "support/SettingFileRows.h"
#include "ui/BusyPointer.h"
#include "ui/ButtonArray.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

enum class Exchange { Import, Export };
// The program's own database, or the file the exchange reads (the import file) or writes (the
// export file beside the databases); or nothing held.
enum class Held { OwnDatabase, ExchangeFile, Nothing };

QStringList texts(const QListWidget *list)
{
    QStringList t;
    for (int i = 0; i < list->count(); ++i)
        t += list->item(i)->text();
    return t;
}

// The names of the program's table saved, read by the other program once it has let go.
QStringList ownNames()
{
    QStringList names;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("looking"));
    db.setDatabaseName(databasePath());
    if (db.open()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT Name FROM saved ORDER BY rowid"));
        while (q.next())
            names += q.value(0).toString();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("looking"));
    return names;
}

} // namespace

Q_DECLARE_METATYPE(Exchange)
Q_DECLARE_METATYPE(Held)

class TestHeldExchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void exchangeUnderAHeldFile_data();
    void exchangeUnderAHeldFile();
};

void TestHeldExchange::exchangeUnderAHeldFile_data()
{
    QTest::addColumn<Exchange>("exchange");
    QTest::addColumn<Held>("held");
    QTest::addColumn<double>("holdSeconds");
    // Where the export file is to go, under the data folder.
    QTest::addColumn<QString>("target");
    // Empty: the exchange went through once the file was let go. "<data>" stands for the data
    // folder.
    QTest::addColumn<QStringList>("boxes");

    const QStringList notImported{heldDatabaseBoxText(QStringLiteral("2 of 2 setting files were not imported"))};
    const QStringList notExported{heldDatabaseBoxText(QStringLiteral("2 of 2 setting files were not exported"))};
    const QString carry = QStringLiteral("carry.db");
    QTest::newRow("import, database held 40 s")
        << Exchange::Import << Held::OwnDatabase << 40.0 << carry << notImported;
    QTest::newRow("export, database held 40 s")
        << Exchange::Export << Held::OwnDatabase << 40.0 << carry << notExported;
    QTest::newRow("import, import file held 40 s")
        << Exchange::Import << Held::ExchangeFile << 40.0 << carry << notImported;
    QTest::newRow("export, export file held 40 s")
        << Exchange::Export << Held::ExchangeFile << 40.0 << carry << notExported;
    QTest::newRow("import, import file let go after 10 s")
        << Exchange::Import << Held::ExchangeFile << 10.0 << carry << QStringList{};
    QTest::newRow("export, export file let go after 10 s")
        << Exchange::Export << Held::ExchangeFile << 10.0 << carry << QStringList{};
    // A folder that cannot be written, also by root: its name is a plain file's.
    QTest::newRow("export to a folder that cannot be written")
        << Exchange::Export << Held::Nothing << 0.0 << QStringLiteral("plain file/carry.db")
        << QStringList{QStringLiteral("Error: Path/File access error: <data>/plain file/carry.db could not be "
                                      "written (Not a directory)\rSource:ExportPresetFile")};
}

void TestHeldExchange::exchangeUnderAHeldFile()
{
    QFETCH(Exchange, exchange);
    QFETCH(Held, held);
    QFETCH(double, holdSeconds);
    QFETCH(QString, target);
    QFETCH(QStringList, boxes);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().ModuleConfig = 31;
    const QString importFile = rig.data.filePath(QStringLiteral("from elsewhere.db"));
    target = rig.data.filePath(target);
    boxes.replaceInStrings(QStringLiteral("<data>"), rig.data.path());
    {
        QFile plain(rig.data.filePath(QStringLiteral("plain file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const bool importing = exchange == Exchange::Import;
    if (importing) {
        addSettingFile(importFile, QStringLiteral("Studio"));
        addSettingFile(importFile, QStringLiteral("O'Brien"));
    } else {
        addSettingFile(databasePath(), QStringLiteral("Arena"));
        addSettingFile(databasePath(), QStringLiteral("Beta"));
    }
    const QStringList ownBefore = ownNames();
    ImportExportPage *page = w->importExportPage();
    w->cmdMain_Click(2);
    if (importing)
        rig.dialogs.chooseFile(importFile);
    QTest::mouseClick(page->cmdDatabase()[importing ? 0 : 1], Qt::LeftButton);
    QTest::mouseClick(page->cmdSelPreset()[1], Qt::LeftButton);
    const QStringList chosen = texts(page->ListSelPreset());
    QCOMPARE(chosen.size(), 2);
    const qsizetype dialogsBefore = rig.dialogs.fileRequests().size();
    // The save dialog comes where no held file stops the export before it.
    const bool asksForTheFile = !importing && (held == Held::Nothing || boxes.isEmpty());
    if (asksForTheFile)
        rig.dialogs.chooseFile(target);
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    QList<bool> boxUnderBusyPointer;
    rig.dialogs.whileNextBox([&] { boxUnderBusyPointer += BusyPointer::isBusy(); });

    const QString heldFile =
        held == Held::OwnDatabase ? databasePath() : importing ? importFile : exchangeDatabasePath();
    std::optional<ClockedHolder> holder;
    if (held != Held::Nothing) {
        holder.emplace(rig.clock, Hold::Exclusive, holdSeconds, heldFile);
        QVERIFY(holder->isHolding());
    }
    // One second into the wait: the pointer, and whether the window takes input.
    const double start = rig.clock.now();
    double seenAt = -1;
    bool busyPointer = false;
    bool takesInput = true;
    std::unique_ptr<ClockTimer> second(rig.clock.createTimer(nullptr));
    second->setInterval(1000);
    QObject::connect(second.get(), &ClockTimer::timeout, second.get(), [&] {
        second->stop();
        seenAt = rig.clock.now() - start;
        busyPointer = BusyPointer::isBusy();
        takesInput = w->windowBusy().takesInput();
    });
    second->start();

    QTest::mouseClick(page->cmdSelPreset()[2], Qt::LeftButton);
    const double took = rig.clock.now() - start;
    if (holder) {
        const bool heldAtTheEnd = holder->isHolding();
        holder->release();
        // The wait ran on the window's clock, the window held under the busy pointer, for as
        // long as the file was held and no longer than the wait's half minute.
        QCOMPARE(seenAt, 1.0);
        QVERIFY(busyPointer);
        QVERIFY(!takesInput);
        const double waited = qMin(holdSeconds, 30.0);
        QVERIFY2(took >= waited - 1e-6 && took < waited + 1.0, qPrintable(QString::number(took)));
        QCOMPARE(heldAtTheEnd, !boxes.isEmpty());
    }

    QCOMPARE(rig.dialogs.texts(), boxes);
    QCOMPARE(boxUnderBusyPointer, QList<bool>(boxes.size(), false));
    QVERIFY(!BusyPointer::isBusy());
    QVERIFY(w->isWindowEnabled());
    QCOMPARE(w->CurrentPage(), 2);
    QCOMPARE(rig.dialogs.fileRequests().size(), dialogsBefore + (asksForTheFile ? 1 : 0));
    const QString carry = rig.data.filePath(QStringLiteral("carry.db"));
    if (!boxes.isEmpty()) {
        // Nothing stored, no export file; the wizard as it was, for another try.
        QCOMPARE(ownNames(), ownBefore);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(page->Frame33()->isVisible());
        QCOMPARE(texts(page->ListSelPreset()), chosen);
        // Which Finish makes, once the cause has gone.
        if (!importing)
            rig.dialogs.chooseFile(carry);
        QTest::mouseClick(page->cmdSelPreset()[2], Qt::LeftButton);
        QCOMPARE(rig.dialogs.texts(), boxes);
    }
    QVERIFY(page->Frame33()->isHidden());
    if (importing) {
        QCOMPARE(ownNames(), ownBefore + chosen);
    } else {
        QCOMPARE(ownNames(), ownBefore);
        QVERIFY(QFileInfo::exists(carry));
    }
}

QTEST_MAIN(TestHeldExchange)
#include "tst_shell_heldexchange.moc"
