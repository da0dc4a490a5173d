#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace jvane::test {

// A record as a linker writes it: type, address of the type's width, data, checksum.
inline QByteArray sRecord(char type, quint32 address, const QByteArray &data)
{
    const int addressBytes = (type == '2' || type == '6' || type == '8') ? 3 : (type == '3' || type == '7') ? 4 : 2;
    QByteArray bytes;
    bytes += char(addressBytes + data.size() + 1);
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes += char((address >> (8 * i)) & 0xff);
    bytes += data;
    int sum = 0;
    for (char b : bytes)
        sum += quint8(b);
    bytes += char(~sum & 0xff);
    return QByteArray("S") + type + bytes.toHex().toUpper();
}

// Writes a firmware file named `name` into `folder` and returns its path (empty when it could
// not be written).
inline QString writeFirmwareFile(const QDir &folder, const QByteArray &contents,
                                 const QString &name = QStringLiteral("fw.s19"))
{
    const QString path = folder.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
        return {};
    return path;
}

// A small valid firmware file: header, one data record, end record.
inline const QByteArray SmallFirmware = "S00600004844521B\r\nS1130000285F245F2212226A000424290008237C2A\r\nS9030000FC\r\n";

} // namespace jvane::test
