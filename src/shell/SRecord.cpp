#include "shell/SRecord.h"

#include "common/AppError.h"

#include <QFile>

namespace jvane {

namespace {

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
    switch (type) {
    case '0':
    case '1':
    case '5':
    case '9':
        return 2;
    case '2':
    case '8':
        return 3;
    case '3':
    case '7':
        return 4;
    default:
        return 0;
    }
}

QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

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
    if (address == 0) {
        const QString shown = type >= 0x20 && type < 0x7f ? QString(QLatin1Char(type))
                                                          : QStringLiteral("\\x") + hexByte(quint8(type));
        return QStringLiteral("unknown record type S%1").arg(shown);
    }
    for (qsizetype i = 2; i < line.size(); ++i) {
        if (hexValue(line.at(i)) < 0)
            return QStringLiteral("character %1 is not a hexadecimal digit").arg(i + 1);
    }
    const qsizetype digits = line.size() - 2;
    if (digits % 2 != 0)
        return QStringLiteral("odd number of hexadecimal digits");
    if (digits < 2)
        return QStringLiteral("has no byte count");
    const int count = hexValue(line.at(2)) * 16 + hexValue(line.at(3));
    const qsizetype bytesOnLine = digits / 2 - 1;
    if (count != bytesOnLine)
        return QStringLiteral("byte count %1 does not match the %2 bytes on the line")
            .arg(count)
            .arg(bytesOnLine);
    if (count < address + 1)
        return QStringLiteral("too short for its address and checksum");
    int sum = count;
    for (qsizetype i = 4; i + 2 < line.size(); i += 2)
        sum += hexValue(line.at(i)) * 16 + hexValue(line.at(i + 1));
    const int expected = (~sum) & 0xff;
    const int stated = hexValue(line.at(line.size() - 2)) * 16 + hexValue(line.at(line.size() - 1));
    if (stated != expected)
        return QStringLiteral("checksum %1 should be %2").arg(hexByte(stated), hexByte(expected));
    return std::nullopt;
}

QList<QByteArray> splitFirmwareLines(const QByteArray &contents)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < contents.size()) {
        const char c = contents.at(i);
        if (c == '\r' || c == '\n') {
            lines += contents.mid(start, i - start);
            i += (c == '\r' && i + 1 < contents.size() && contents.at(i + 1) == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < contents.size())
        lines += contents.mid(start);
    return lines;
}

std::optional<SRecordFault> checkFirmwareLines(const QList<QByteArray> &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto fault = sRecordLineFault(lines.at(i)))
            return SRecordFault{int(i + 1), *fault};
    }
    return std::nullopt;
}

FirmwareImage readFirmwareFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(75, file.errorString(), QStringLiteral("Flash Upgrade"));
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(57, file.errorString(), QStringLiteral("Flash Upgrade"));
    FirmwareImage image;
    image.fileLength = contents.size();
    image.lines = splitFirmwareLines(contents);
    return image;
}

} // namespace jvane
