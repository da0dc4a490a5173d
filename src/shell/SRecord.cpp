/*
 * Checks Motorola S-record firmware text line by line and then as a whole before anything is
 * written. sRecordLineFault checks one record's shape, byte count and checksum. checkFirmwareLines
 * runs it over every line that splitFirmwareLines produces and adds the file-level rules: a header
 * only first, one data record type, count records that match, and a closing termination record.
 * readFirmwareFile only loads and splits the file, so its lines still have to go through
 * checkFirmwareLines before they are written.
 */
#include "shell/SRecord.h"

#include "common/AppError.h"

#include <QFile>

namespace jvane {

namespace {

// Value of one hexadecimal digit in either letter case; any other character gives -1, which
// callers take as a fault.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Address bytes of each record type the converter's loader knows; 0 = not a known type.
int addressBytes(char type)
{
    // Type 4 and any non-digit fall to 0, so sRecordLineFault rejects them before any field is
    // read.
    switch (type) {
    case '0':
    case '1':
    case '5':
    case '9':
        return 2;
    case '2':
    case '6':
    case '8':
        return 3;
    case '3':
    case '7':
        return 4;
    default:
        return 0;
    }
}

// Two upper-case hexadecimal digits, zero-padded: 10 gives "0A".
QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// The checks run in this order: the "S" prefix, a known type, every character a hex digit, an even
// digit count, a byte count that matches the digits, room for the address and checksum, and last
// the checksum; the first failure is returned.
std::optional<QString> sRecordLineFault(const QByteArray &line)
{
    if (line.isEmpty())
        return std::nullopt;
    if (line.at(0) != 'S')
        return QStringLiteral("does not begin with \"S\"");
    if (line.size() < 2)
        return QStringLiteral("has no record type");
    const char type = line.at(1);
    const int address = addressBytes(type);
    // A type byte outside printable ASCII is shown as \x followed by two hex digits, not as the
    // raw character.
    if (address == 0) {
        const QString shown = type >= 0x20 && type < 0x7f ? QString(QLatin1Char(type))
                                                          : QStringLiteral("\\x") + hexByte(quint8(type));
        return QStringLiteral("unknown record type S%1").arg(shown);
    }
    for (qsizetype i = 2; i < line.size(); ++i) {
        if (hexValue(line.at(i)) < 0)
            return QStringLiteral("character %1 is not a hexadecimal digit").arg(i + 1);
    }
    // From here on every character after "S<type>" is a hex digit, so each pair below decodes to
    // 0..255.
    const qsizetype digits = line.size() - 2;
    if (digits % 2 != 0)
        return QStringLiteral("odd number of hexadecimal digits");
    if (digits < 2)
        return QStringLiteral("has no byte count");
    // Index 3 exists: digits is even and at least 2, so the line has at least four characters.
    const int count = hexValue(line.at(2)) * 16 + hexValue(line.at(3));
    // The count covers every pair after the count pair (address, data, checksum): "S1030000FC" has
    // 8 digits, so 3 bytes follow the count, and the count 03 matches.
    const qsizetype bytesOnLine = digits / 2 - 1;
    if (count != bytesOnLine)
        return QStringLiteral("byte count %1 does not match the %2 bytes on the line")
            .arg(count)
            .arg(bytesOnLine);
    // Needs the address bytes plus one checksum byte; an S1 record with count 02 fails here.
    if (count < address + 1)
        return QStringLiteral("too short for its address and checksum");
    // The sum takes the count, address and data bytes, and stops before the last pair, which is
    // the checksum itself.
    int sum = count;
    for (qsizetype i = 4; i + 2 < line.size(); i += 2)
        sum += hexValue(line.at(i)) * 16 + hexValue(line.at(i + 1));
    // The checksum is the ones' complement of the sum's low byte: for "S1030000FC" the sum is 3,
    // so 0xFC is expected.
    const int expected = (~sum) & 0xff;
    const int stated = hexValue(line.at(line.size() - 2)) * 16 + hexValue(line.at(line.size() - 1));
    if (stated != expected)
        return QStringLiteral("checksum %1 should be %2").arg(hexByte(stated), hexByte(expected));
    return std::nullopt;
}

// A CR LF pair counts as one line end: "A\r\nB\n" gives "A","B"; "A\n\nB" keeps the empty middle
// line; empty contents give no lines.
QList<QByteArray> splitFirmwareLines(const QByteArray &contents)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < contents.size()) {
        const char c = contents.at(i);
        if (c == '\r' || c == '\n') {
            lines += contents.mid(start, i - start);
            // A CR followed by LF skips both characters; a lone CR or LF skips one.
            i += (c == '\r' && i + 1 < contents.size() && contents.at(i + 1) == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Text after the last line end becomes the last line; a trailing line end adds nothing.
    if (start < contents.size())
        lines += contents.mid(start);
    return lines;
}

namespace {

// The termination record that closes data records of this type.
char terminationOf(char dataType)
{
    // Maps S1 to S9, S2 to S8 and S3 to S7.
    return char('9' - (dataType - '1'));
}

// The value a well-formed record carries in its address field (the count of a count record).
quint32 addressField(const QByteArray &line)
{
    // Reads the address field as one hexadecimal number; it is only called on lines that
    // sRecordLineFault accepted, so the field width matches the type.
    const int digits = 2 * addressBytes(line.at(1));
    return line.mid(4, digits).toUInt(nullptr, 16);
}

} // namespace

std::optional<SRecordFault> checkFirmwareLines(const QList<QByteArray> &lines)
{
    // A file cut short at a line end has only well-formed lines: what makes it whole is its
    // termination record, so the loader is never left waiting for records that do not come.
    char dataType = 0;
    quint32 dataRecords = 0;
    int terminationLine = 0;
    int firstRecordLine = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        // Line numbers are 1-based and count empty lines too.
        const int number = int(i + 1);
        if (const auto fault = sRecordLineFault(line))
            return SRecordFault{number, *fault};
        // Empty lines pass sRecordLineFault and are skipped before the termination check, so blank
        // lines may follow the termination record.
        if (line.isEmpty())
            continue;
        if (terminationLine > 0)
            return SRecordFault{number, QStringLiteral("record after the termination record of line %1").arg(terminationLine)};
        const char type = line.at(1);
        // The first non-empty line, whatever its type, is the only place a header may stand.
        if (firstRecordLine == 0)
            firstRecordLine = number;
        switch (type) {
        case '0':
            // A data record whose type digit has turned from 1 to 0 keeps a valid checksum: a
            // header anywhere but first would silently drop that record's bytes from the image.
            if (number != firstRecordLine)
                return SRecordFault{number, QStringLiteral("header record S0 after the first record (line %1)")
                                                .arg(firstRecordLine)};
            break;
        case '1':
        case '2':
        case '3':
            // The first data record fixes the type and every later one must match, so the address
            // width never changes within a file.
            if (dataType != 0 && type != dataType)
                return SRecordFault{number, QStringLiteral("S%1 data record among S%2 data records")
                                                .arg(QString(QChar::fromLatin1(type)), QString(QChar::fromLatin1(dataType)))};
            dataType = type;
            ++dataRecords;
            break;
        case '5':
        case '6':
            // A count record's address field must equal the data records seen so far: an S5
            // reading 0003 after three S1 lines passes.
            if (addressField(line) != dataRecords)
                return SRecordFault{number, QStringLiteral("count record says %1 data records, %2 come before it")
                                                .arg(addressField(line))
                                                .arg(dataRecords)};
            break;
        case '7':
        case '8':
        case '9':
            // A termination record before any data has no data type to close.
            if (dataType == 0)
                return SRecordFault{number, QStringLiteral("termination record S%1 before any data record")
                                                .arg(QLatin1Char(type))};
            if (type != terminationOf(dataType))
                return SRecordFault{number, QStringLiteral("termination record S%1 does not close S%2 data records (S%3 expected)")
                                                .arg(QString(QChar::fromLatin1(type)), QString(QChar::fromLatin1(dataType)),
                                                     QString(QChar::fromLatin1(terminationOf(dataType))))};
            // Any later non-empty line is then rejected at the top of the loop.
            terminationLine = number;
            break;
        default:
            break;
        }
    }
    if (dataType == 0)
        return SRecordFault{0, QStringLiteral("The file holds no data record (S1, S2 or S3)")};
    if (terminationLine == 0)
        return SRecordFault{0, QStringLiteral("The file ends without its termination record S%1: it is incomplete")
                                   .arg(QLatin1Char(terminationOf(dataType)))};
    return std::nullopt;
}

// Failing to open and failing to read raise AppError with different codes, each carrying the
// file's own error text; the lines are not checked here.
FirmwareImage readFirmwareFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(75, file.errorString(), QStringLiteral("Flash Upgrade"));
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(57, file.errorString(), QStringLiteral("Flash Upgrade"));
    FirmwareImage image;
    // The length counts every byte read, line ends included.
    image.fileLength = contents.size();
    image.lines = splitFirmwareLines(contents);
    return image;
}

} // namespace jvane
