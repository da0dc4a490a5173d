#include "common/AppError.h"
#include "shell/SRecord.h"

#include <QTemporaryDir>
#include "support/SRecordText.h"

#include <QTest>

using namespace jvane;

namespace {

} // namespace

class TestSRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wellFormedRecordsPass_data();
    void wellFormedRecordsPass();
    void faultsAreNamed_data();
    void faultsAreNamed();
    void linesSplitAtEveryLineEnd_data();
    void linesSplitAtEveryLineEnd();
    void firstBadLineOfAFileIsReported();
    void fileIsReadWholeWithItsLength();
    void unreadableFileRaises();
};

void TestSRecord::wellFormedRecordsPass_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("S0 header") << test::sRecord('0', 0, "HDR");
    QTest::newRow("S1 data") << test::sRecord('1', 0x1234, QByteArray::fromHex("0102030405060708090A0B0C0D0E0F10"));
    QTest::newRow("S2 data") << test::sRecord('2', 0x123456, QByteArray::fromHex("FFEE"));
    QTest::newRow("S3 data") << test::sRecord('3', 0x12345678, QByteArray::fromHex("00"));
    QTest::newRow("S5 count") << test::sRecord('5', 3, {});
    QTest::newRow("S7 start") << test::sRecord('7', 0x00010000, {});
    QTest::newRow("S8 start") << test::sRecord('8', 0x010000, {});
    QTest::newRow("S9 start") << test::sRecord('9', 0, {});
    QTest::newRow("known example") << QByteArray("S1130000285F245F2212226A000424290008237C2A");
    QTest::newRow("lower-case digits") << test::sRecord('1', 0xabcd, "xy").toLower().replace("s1", "S1");
    QTest::newRow("empty line") << QByteArray();
}

void TestSRecord::wellFormedRecordsPass()
{
    QFETCH(QByteArray, line);
    const auto fault = sRecordLineFault(line);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
}

void TestSRecord::faultsAreNamed_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    const QByteArray good = test::sRecord('1', 0x0100, QByteArray::fromHex("DEADBEEF"));
    QByteArray wrongSum = good;
    wrongSum[wrongSum.size() - 1] = wrongSum.at(wrongSum.size() - 1) == '0' ? '1' : '0';
    QTest::newRow("wrong checksum") << wrongSum << "checksum";
    QTest::newRow("odd digit count") << good.left(good.size() - 1) << "odd number of hexadecimal digits";
    QByteArray nonHex = good;
    nonHex[9] = 'G';
    QTest::newRow("non-hex character") << nonHex << "character 10 is not a hexadecimal digit";
    QTest::newRow("blank at the end") << good + ' ' << "is not a hexadecimal digit";
    QTest::newRow("S4 unknown") << QByteArray(good).replace(1, 1, "4") << "unknown record type S4";
    QTest::newRow("S6 unknown") << QByteArray(good).replace(1, 1, "6") << "unknown record type S6";
    QTest::newRow("type letter") << QByteArray("SX0300FC") << "unknown record type SX";
    QTest::newRow("no S") << QByteArray(":0300300002337A1E") << "does not begin with \"S\"";
    QTest::newRow("lower-case s") << QByteArray(good).replace(0, 1, "s") << "does not begin";
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0", 9) << "does not begin";
    QTest::newRow("binary after S1") << QByteArray("S1\x00\xff\x10", 5) << "is not a hexadecimal digit";
    QTest::newRow("type only") << QByteArray("S1") << "has no byte count";
    QTest::newRow("count too high") << QByteArray(good).replace(2, 2, "09") << "byte count 9 does not match the 7 bytes";
    QTest::newRow("count too low") << QByteArray(good).replace(2, 2, "06") << "byte count 6 does not match the 7 bytes";
    QTest::newRow("S3 too short for address") << QByteArray("S30400000000") << "too short for its address";
}

void TestSRecord::faultsAreNamed()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    const auto fault = sRecordLineFault(line);
    QVERIFY(fault);
    QVERIFY2(fault->contains(reason), qPrintable(*fault));
}

void TestSRecord::linesSplitAtEveryLineEnd_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("CR LF") << QByteArray("S1a\r\nS9b\r\n") << QList<QByteArray>{"S1a", "S9b"};
    QTest::newRow("LF") << QByteArray("S1a\nS9b\n") << QList<QByteArray>{"S1a", "S9b"};
    QTest::newRow("CR") << QByteArray("S1a\rS9b\r") << QList<QByteArray>{"S1a", "S9b"};
    QTest::newRow("no last line end") << QByteArray("S1a\r\nS9b") << QList<QByteArray>{"S1a", "S9b"};
    QTest::newRow("blank line kept") << QByteArray("S1a\r\n\r\nS9b") << QList<QByteArray>{"S1a", "", "S9b"};
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
}

void TestSRecord::linesSplitAtEveryLineEnd()
{
    QFETCH(QByteArray, contents);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(splitFirmwareLines(contents), lines);
}

void TestSRecord::firstBadLineOfAFileIsReported()
{
    const QList<QByteArray> lines{test::sRecord('0', 0, "x"), test::sRecord('1', 0, "ab"), "S1FF", test::sRecord('9', 0, {}), "junk"};
    const auto fault = checkFirmwareLines(lines);
    QVERIFY(fault);
    QCOMPARE(fault->line, 3);
    QVERIFY(!checkFirmwareLines({test::sRecord('0', 0, "x"), test::sRecord('9', 0, {})}));
    QVERIFY(!checkFirmwareLines({}));
}

void TestSRecord::fileIsReadWholeWithItsLength()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.s19"));
    const QByteArray contents = test::sRecord('1', 0, "abc") + "\r\n" + test::sRecord('9', 0, {}) + "\r\n";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contents);
    f.close();
    const FirmwareImage image = readFirmwareFile(path);
    QCOMPARE(image.fileLength, qint64(contents.size()));
    QCOMPARE(image.lines, (QList<QByteArray>{test::sRecord('1', 0, "abc"), test::sRecord('9', 0, {})}));
}

void TestSRecord::unreadableFileRaises()
{
    QTemporaryDir dir;
    try {
        readFirmwareFile(dir.filePath(QStringLiteral("missing.s19")));
        QFAIL("no error for a missing file");
    } catch (const AppError &e) {
        QVERIFY(!e.description().isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestSRecord)
#include "tst_shell_srecord.moc"
