#pragma once

#include <QByteArray>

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

} // namespace jvane::test
