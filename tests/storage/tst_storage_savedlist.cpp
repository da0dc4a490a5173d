/*
 * Checks how the saved-file listing decides which stored files a converter can load. SortList
 * holds a table indexed by input class, output class and module configuration, filled with 0 or 1.
 * SavedFileList reads rows through a SavedFileSource, classifies each row's input and output
 * formats, and keeps the names whose cell is 1, sorted by name ignoring case. The sources used are
 * an in-memory list, one that always throws, and the saved table of a real database file opened
 * through DataConnection.
 */
#include "common/AppError.h"
#include "data/DataConnection.h"
#include "support/TempDataDir.h"
#include "storage/SavedFileList.h"
#include "storage/SortList.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace jvane;

namespace {

// Takes raw variants, so a test can give a format as an int, a numeric string, a double, a null or
// text, as a database cell might hold it.
SavedFileRow row(const QVariant &name, const QVariant &in, const QVariant &out)
{
    return SavedFileRow{name, in, out};
}

// A table saved that fails part-way, as a database read can.
class FailingSource : public SavedFileSource {
public:
    // Throws before returning any row, so the test can see whether listNames passes the error on
    // rather than returning an empty list.
    QList<SavedFileRow> savedFilesByName() override
    {
        throw AppError(3021, QStringLiteral("Either BOF or EOF is True"), QStringLiteral("clsGlobalDAL.GetRecordset"));
    }
};

} // namespace

class TestSavedList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableHoldsWhatTheModulesAllow();
    void configurationsThatListAClassPair_data();
    void configurationsThatListAClassPair();
    void listsInNameOrderWhatTheModulesHandle_data();
    void listsInNameOrderWhatTheModulesHandle();
    void rowWithoutClassIsLeftOut();
    void rowsTheTableHasNoCellForAreLeftOut();
    void failingReadReachesTheCaller();
    void listsTheRowsOfTheDatabase();
};

void TestSavedList::tableHoldsWhatTheModulesAllow()
{
    SortList list;
    list.FillSortListTable();
    const VariantTable &t = list.SortListTable();
    // The three dimensions are input class, output class and configuration; the bounds below give
    // 3 × 2 × 32 cells.
    QCOMPARE(t.dimensions(), 3);
    QCOMPARE((QList<int>{t.lowerBound(0), t.upperBound(0), t.lowerBound(1), t.upperBound(1),
                         t.lowerBound(2), t.upperBound(2)}),
             (QList<int>{0, 2, 0, 1, 0, 31}));
    // All 3 × 2 × 32 = 192 cells are filled; none is left empty.
    QCOMPARE(t.filledCount(), qsizetype(192));
    int ones = 0;
    for (int i = 0; i <= 2; ++i)
        for (int o = 0; o <= 1; ++o)
            for (int c = 0; c <= 31; ++c) {
                const QVariant cell = t.get(i, o, c);
                // Every cell is a short holding 0 or 1.
                QCOMPARE(cell.typeId(), QMetaType::Short);
                QVERIFY(cell.toInt() == 0 || cell.toInt() == 1);
                ones += cell.toInt();
            }
    // 47 is the sum of the six lists in configurationsThatListAClassPair_data: 8 + 7 + 8 + 8 + 8 +
    // 8.
    QCOMPARE(ones, 47);
    QCOMPARE(t.get(0, 1, 9).toInt(), 0);  // HD in, SD out on HDIN + SDOUT: never offered
    // A second fill leaves the same table.
    list.FillSortListTable();
    QCOMPARE(list.SortListTable().filledCount(), qsizetype(192));
    // Cell (0, 1, 11) stays 1 after the refill, because 11 is in the HD to SD list.
    QCOMPARE(list.SortListTable().get(0, 1, 11).toInt(), 1);
}

void TestSavedList::configurationsThatListAClassPair_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<QList<int>>("configurations");
    QTest::newRow("HD to HD") << 0 << 0 << QList<int>{10, 11, 14, 15, 26, 27, 30, 31};
    QTest::newRow("HD to SD") << 0 << 1 << QList<int>{11, 13, 15, 25, 27, 29, 31};
    QTest::newRow("SD to HD") << 1 << 0 << QList<int>{6, 7, 14, 15, 22, 23, 30, 31};
    QTest::newRow("SD to SD") << 1 << 1 << QList<int>{5, 7, 13, 15, 21, 23, 29, 31};
    QTest::newRow("RGB to HD") << 2 << 0 << QList<int>{18, 19, 22, 23, 26, 27, 30, 31};
    QTest::newRow("RGB to SD") << 2 << 1 << QList<int>{17, 19, 21, 23, 25, 27, 29, 31};
}

void TestSavedList::configurationsThatListAClassPair()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(QList<int>, configurations);
    SortList list;
    QList<int> listed;
    // Probing -1 and 32, one past each end of the table, checks that configurations outside 0 to
    // 31 are never listed.
    for (int c = -1; c <= 32; ++c)
        if (list.listed(in, out, c))
            listed += c;
    QCOMPARE(listed, configurations);
}

void TestSavedList::listsInNameOrderWhatTheModulesHandle_data()
{
    QTest::addColumn<int>("moduleConfig");
    QTest::addColumn<QStringList>("names");
    // Rows: HD->SD "Stadium", SD->SD "alpha", HD->HD "Beta", RGB->HD "Cam", SD->HD "" (no name).
    QTest::newRow("all modules") << 31 << QStringList{"", "alpha", "Beta", "Cam", "Stadium"};
    // Traced: 11 is in the HD to HD and HD to SD lists, so Beta and Stadium are kept. It is in
    // none of SD to SD, SD to HD or RGB to HD, so alpha, the unnamed row and Cam drop out.
    QTest::newRow("HDIN HDOUT SDOUT") << 11 << QStringList{"Beta", "Stadium"};
    QTest::newRow("HDIN SDIN SDOUT") << 13 << QStringList{"alpha", "Stadium"};
    // 9 is in none of the six lists, so nothing is listed.
    QTest::newRow("HDIN SDOUT") << 9 << QStringList{};
    QTest::newRow("no answer from the converter") << 0 << QStringList{};
    QTest::newRow("RGBIN HDOUT") << 18 << QStringList{"Cam"};
    // 40 and -1 fall outside the table's 0 to 31 and give an empty list, not an error.
    QTest::newRow("configuration typed beyond the modules") << 40 << QStringList{};
    QTest::newRow("negative configuration") << -1 << QStringList{};
}

void TestSavedList::listsInNameOrderWhatTheModulesHandle()
{
    QFETCH(int, moduleConfig);
    QFETCH(QStringList, names);
    MemorySavedFiles files;
    // Each format must classify the same as the number it holds. The null name is listed as an
    // empty string and sorts first.
    files.rows = {row("Stadium", 12, 0), row("alpha", "3", "1"), row("Beta", 10, 11),
                  row("Cam", 20, 15.0), row(QVariant(), 0, 10)};
    SavedFileList list(files);
    QCOMPARE(list.listNames(moduleConfig), names);
}

void TestSavedList::rowWithoutClassIsLeftOut()
{
    MemorySavedFiles files;
    // Under SDIN + SDOUT every classified row here is SD to SD: only the rows whose formats give
    // no class (empty, beyond the ranges, between them, not a number) are left out, wherever
    // they stand, and never by the class of the row before them.
    files.rows = {row("a", QVariant(), 0), row("b", 3, 0), row("c", 35, 0), row("d", 9.5, 0),
                  row("e", "x", 0), row("f", 0, QVariant()), row("g", -1, 0), row("h", 5, 5)};
    SavedFileList list(files);
    // Only b (3, 0) and h (5, 5) classify, both as SD to SD, and 5 is in that list.
    QCOMPARE(list.listNames(5), (QStringList{"b", "h"}));
    // Listed again: the same, whatever the last listing left behind.
    QCOMPARE(list.listNames(5), (QStringList{"b", "h"}));
    // After a listing, FileInClass and FileOutClass hold the classes of the last classified row,
    // h, which is SD to SD: 1 and 1.
    QCOMPARE(list.FileInClass(), 1);
    QCOMPARE(list.FileOutClass(), 1);

    // The list reads files again on every call, so replacing the rows changes the next listing.
    files.rows = {row("i", QVariant(), QVariant())};
    QCOMPARE(list.listNames(5), QStringList{});
}

void TestSavedList::rowsTheTableHasNoCellForAreLeftOut()
{
    // Analog RGB output has no class in the table: such a file is passed over and the listing
    // goes on with the rows after it.
    MemorySavedFiles files;
    files.rows = {row("a", 0, 0), row("b RGB out", 0, 20), row("c", 0, 0), row("d RGB out", 20, 25),
                  row("e", 12, 12)};
    SavedFileList list(files);
    // Under 31, a and c (0, 0) and e (12, 12) are kept. The RGB-output rows b and d are skipped,
    // and the listing does not stop at them.
    QCOMPARE(list.listNames(31), (QStringList{"a", "c", "e"}));
}

void TestSavedList::failingReadReachesTheCaller()
{
    FailingSource source;
    SavedFileList list(source);
    try {
        list.listNames(31);
        QFAIL("a failing read was not raised");
    } catch (const AppError &e) {
        // The AppError reaches the caller with its number unchanged.
        QCOMPARE(e.number(), 3021);
    }
}

void TestSavedList::listsTheRowsOfTheDatabase()
{
    test::TempDataDir dir;
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection data{connection};
    QCOMPARE(connection.EstablishConnection(), 1);
    {
        // The files as another program (or an older panel) left them.
        QSqlDatabase db = connection.database();
        QSqlQuery q(db);
        // Formats are stored as text. The name holding a quote and SQL text is bound as a
        // parameter and must come back exactly as written.
        const QList<QVariantList> rows{{"b", "12", "0"}, {"A", "3", "1"}, {QVariant(), "10", "10"},
                                       {"a'; DROP TABLE saved; --", "5", "1"}, {"RGB out", "0", "20"},
                                       {"Kiv", "0", "12"}};
        for (const QVariantList &r : rows) {
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO saved (Name, Input_Format, Output_Format) VALUES (?, ?, ?)")));
            for (const QVariant &v : r)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }
    DatabaseSavedFiles files(data);
    SavedFileList list(files);
    // Under 15 these are kept: the null name (10, 10), A (3, 1), the quoted name (5, 1), b (12, 0)
    // and Kiv (0, 12). RGB out (0, 20) is skipped.
    QCOMPARE(list.listNames(15),
             (QStringList{"", "A", "a'; DROP TABLE saved; --", "b", "Kiv"}));
    // The recordset holds all six rows, so the filtering is done in the listing and not in the
    // query.
    QCOMPARE(files.recordset().RecordCount(), 6);
    // Under 5 only the SD to SD rows remain, because 5 is in none of the other lists that these
    // rows fall into.
    QCOMPARE(list.listNames(5), (QStringList{"A", "a'; DROP TABLE saved; --"}));
    connection.TerminateConnection();
}

QTEST_MAIN(TestSavedList)
#include "tst_storage_savedlist.moc"
