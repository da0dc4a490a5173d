/*
 * Tests the S-record firmware checks at three levels: sRecordLineFault judges one line,
 * splitFirmwareLines cuts raw bytes into lines, checkFirmwareLines judges whether the lines form
 * one whole image, and readFirmwareFile reads a file from disk into lines and a length. Most lines
 * are built with test::sRecord, which gives a correct byte count and checksum, so each fault row
 * changes just one thing in an otherwise good record. A reported fault carries a line number
 * counted from 1, with 0 meaning the file as a whole.
 */
#include "common/AppError.h"
#include "shell/SRecord.h"

#include <QTemporaryDir>
#include "support/SRecordText.h"

#include <QTest>

using namespace jvane;

namespace {

using Lines = QList<QByteArray>;

// A file as a linker writes it: a header, `count` data records of one type, its termination.
Lines image(char dataType, int count)
{
    // The termination type follows the data type: S1 data closes with S9, S2 with S8, S3 with S7.
    const char end = dataType == '1' ? '9' : dataType == '2' ? '8' : '7';
    Lines lines{test::sRecord('0', 0, "fw")};
    for (int i = 0; i < count; ++i)
        lines += test::sRecord(dataType, quint32(0x1000 + 16 * i), QByteArray(16, char('a' + i % 26)));
    lines += test::sRecord(end, 0x1000, {});
    return lines;
}

Lines withCount(Lines lines, int count)
{
    lines.insert(lines.size() - 1, test::sRecord('5', quint32(count), {}));
    return lines;
}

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
    void fileMustBeAWholeImage_data();
    void fileMustBeAWholeImage();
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
    // 0x010000 does not fit in the 16 bits an S5 count holds, so this row exercises the wider S6
    // count.
    QTest::newRow("S6 count") << test::sRecord('6', 0x010000, {});
    QTest::newRow("S7 start") << test::sRecord('7', 0x00010000, {});
    QTest::newRow("S8 start") << test::sRecord('8', 0x010000, {});
    QTest::newRow("S9 start") << test::sRecord('9', 0, {});
    QTest::newRow("known example") << QByteArray("S1130000285F245F2212226A000424290008237C2A");
    // Only the hex digits are lower-cased; "S1" is put back because a lower-case "s" is refused
    // (see the "lower-case s" row).
    QTest::newRow("lower-case digits") << test::sRecord('1', 0xabcd, "xy").toLower().replace("s1", "S1");
    // An empty line passes the line check; blank lines are judged at file level instead.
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
    // Byte count 7 = 2 address bytes + 4 data bytes + 1 checksum byte, the "7 bytes" the count
    // rows name.
    const QByteArray good = test::sRecord('1', 0x0100, QByteArray::fromHex("DEADBEEF"));
    QByteArray wrongSum = good;
    // Flipping the last digit between '0' and '1' always changes the checksum, whatever its value
    // was.
    wrongSum[wrongSum.size() - 1] = wrongSum.at(wrongSum.size() - 1) == '0' ? '1' : '0';
    QTest::newRow("wrong checksum") << wrongSum << "checksum";
    QTest::newRow("odd digit count") << good.left(good.size() - 1) << "odd number of hexadecimal digits";
    QByteArray nonHex = good;
    // Index 9 is character 10 when counted from 1 with "S" as the first character, and it falls
    // inside the data digits.
    nonHex[9] = 'G';
    QTest::newRow("non-hex character") << nonHex << "character 10 is not a hexadecimal digit";
    // A trailing blank is checked as a digit rather than trimmed.
    QTest::newRow("blank at the end") << good + ' ' << "is not a hexadecimal digit";
    QTest::newRow("S4 unknown") << QByteArray(good).replace(1, 1, "4") << "unknown record type S4";
    QTest::newRow("type letter") << QByteArray("SX0300FC") << "unknown record type SX";
    QTest::newRow("no S") << QByteArray(":0300300002337A1E") << "does not begin with \"S\"";
    QTest::newRow("lower-case s") << QByteArray(good).replace(0, 1, "s") << "does not begin";
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0", 9) << "does not begin";
    // The explicit length of 5 keeps the NUL byte that would otherwise end the string.
    QTest::newRow("binary after S1") << QByteArray("S1\x00\xff\x10", 5) << "is not a hexadecimal digit";
    QTest::newRow("type only") << QByteArray("S1") << "has no byte count";
    QTest::newRow("count too high") << QByteArray(good).replace(2, 2, "09") << "byte count 9 does not match the 7 bytes";
    QTest::newRow("count too low") << QByteArray(good).replace(2, 2, "06") << "byte count 6 does not match the 7 bytes";
    // An S3 record needs a 4-byte address plus a checksum, 5 bytes, but count 04 with four bytes
    // following leaves no room for the checksum.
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
    // Each of CR LF, LF and CR ends a line. Blank lines between others are kept, and a final line
    // end adds no empty line.
    QCOMPARE(splitFirmwareLines(contents), lines);
}

void TestSRecord::firstBadLineOfAFileIsReported()
{
    const QList<QByteArray> lines{test::sRecord('0', 0, "x"), test::sRecord('1', 0, "ab"), "S1FF", test::sRecord('9', 0, {}), "junk"};
    const auto fault = checkFirmwareLines(lines);
    QVERIFY(fault);
    // "S1FF" is the third line and the first bad one; the later "junk" line is not the one
    // reported.
    QCOMPARE(fault->line, 3);
}

void TestSRecord::fileMustBeAWholeImage_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("line");     // 0: the file as a whole
    QTest::addColumn<QString>("reason"); // empty: the file passes

    QTest::newRow("S1 file with header") << image('1', 64) << 0 << QString();
    QTest::newRow("S2 file ends in S8") << image('2', 3) << 0 << QString();
    QTest::newRow("S3 file ends in S7") << image('3', 3) << 0 << QString();
    // Dropping the header still passes, so an S0 is optional.
    QTest::newRow("no header") << image('1', 2).mid(1) << 0 << QString();
    QTest::newRow("count record that matches") << withCount(image('1', 4), 4) << 0 << QString();
    QTest::newRow("S6 count that matches") << Lines{test::sRecord('1', 0, "ab"), test::sRecord('6', 1, {}),
                                                    test::sRecord('9', 0, {})}
                                           << 0 << QString();
    // Blank lines after the termination are allowed.
    QTest::newRow("blank lines after the end") << image('1', 1) + Lines{"", ""} << 0 << QString();

    QTest::newRow("empty file") << Lines{} << 0 << "holds no data record (S1, S2 or S3)";
    QTest::newRow("blank lines only") << Lines{"", ""} << 0 << "holds no data record";
    QTest::newRow("S0 only") << Lines{test::sRecord('0', 0, "fw")} << 0 << "holds no data record";
    // mid(0, 6) keeps the header and the five data records but not the S9.
    QTest::newRow("data without termination") << image('1', 5).mid(0, 6) << 0
                                              << "ends without its termination record S9";
    // 30 lines are the header and 29 data records, with no termination.
    QTest::newRow("first 30 of 66 lines") << image('1', 64).mid(0, 30) << 0 << "incomplete";
    QTest::newRow("S3 data cut short") << image('3', 5).mid(0, 4) << 0 << "termination record S7";
    QTest::newRow("termination of another type")
        << Lines{test::sRecord('1', 0, "ab"), test::sRecord('8', 0, {})} << 2
        << "termination record S8 does not close S1 data records (S9 expected)";
    QTest::newRow("termination before data") << Lines{test::sRecord('9', 0, {}), test::sRecord('1', 0, "ab")}
                                             << 1 << "termination record S9 before any data record";
    QTest::newRow("count record that does not match") << withCount(image('1', 4), 3) << 6
                                                      << "count record says 3 data records, 4 come before it";
    QTest::newRow("count record early") << Lines{test::sRecord('1', 0, "a"), test::sRecord('5', 2, {}),
                                                 test::sRecord('1', 1, "b"), test::sRecord('9', 0, {})}
                                        << 2 << "count record says 2";
    QTest::newRow("record after the termination") << image('1', 2) + Lines{test::sRecord('1', 0x2000, "late")}
                                                  << 5 << "record after the termination record of line 4";
    QTest::newRow("second termination") << image('1', 2) + Lines{test::sRecord('9', 0, {})} << 5
                                        << "after the termination";
    QTest::newRow("S0 among the data records") << [] {
        // A data record whose type digit turned from 1 to 0: its checksum still holds.
        Lines lines = image('1', 3);
        // lines[2] is the file's third line, the second data record.
        lines[2][1] = '0';
        return lines;
    }() << 3 << "header record S0 after the first record (line 1)";
    QTest::newRow("data types mixed") << Lines{test::sRecord('1', 0, "a"), test::sRecord('2', 0, "b"),
                                               test::sRecord('9', 0, {})}
                                      << 2 << "S2 data record among S1 data records";
}

void TestSRecord::fileMustBeAWholeImage()
{
    QFETCH(Lines, lines);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const std::optional<SRecordFault> fault = checkFirmwareLines(lines);
    // An empty reason means the file must pass; otherwise the failure message shows the fault's
    // line and reason.
    if (reason.isEmpty()) {
        QVERIFY2(!fault, qPrintable(fault ? QStringLiteral("line %1: %2").arg(fault->line).arg(fault->reason) : QString()));
        return;
    }
    QVERIFY(fault);
    QVERIFY2(fault->reason.contains(reason), qPrintable(fault->reason));
    QCOMPARE(fault->line, line);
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
    // fileLength counts the raw bytes including the CR LF pairs, while the returned lines come
    // back without their line ends.
    QCOMPARE(image.fileLength, qint64(contents.size()));
    QCOMPARE(image.lines, (QList<QByteArray>{test::sRecord('1', 0, "abc"), test::sRecord('9', 0, {})}));
}

void TestSRecord::unreadableFileRaises()
{
    QTemporaryDir dir;
    try {
        // The empty temporary folder guarantees the file is missing, so the read must throw an
        // AppError that carries a description.
        readFirmwareFile(dir.filePath(QStringLiteral("missing.s19")));
        QFAIL("no error for a missing file");
    } catch (const AppError &e) {
        QVERIFY(!e.description().isEmpty());
    }
}

// No GUI event loop is needed, since every test works only on bytes and files.
QTEST_GUILESS_MAIN(TestSRecord)
#include "tst_shell_srecord.moc"
