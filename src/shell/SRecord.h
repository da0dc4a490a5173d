#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace jvane {

// Firmware files are Motorola S-record text. Before a single byte goes to the converter the
// whole file is checked, so a truncated download or a wrong file can never be half-written
// into the control module.

// What is wrong with one line, or nothing when it is a well-formed record. An empty line is
// accepted: it writes nothing.
std::optional<QString> sRecordLineFault(const QByteArray &line);

struct SRecordFault {
    int line = 0;        // 1-based; 0 = the file as a whole
    QString reason;
};

// The lines of a firmware file as they will be written (without their line ends), and the
// file's length in bytes, which the progress is measured against.
struct FirmwareImage {
    QList<QByteArray> lines;
    qint64 fileLength = 0;
};

// Splits file contents into lines at CR LF, LF or a lone CR; a last line end adds no line.
QList<QByteArray> splitFirmwareLines(const QByteArray &contents);

// The first fault of the file, if any: a line that is not a record, or a file that is not a
// whole image (a header record anywhere but first, no data record, no termination record of
// the data's type as the last record, a count record that does not match the data records
// before it, records after the end).
std::optional<SRecordFault> checkFirmwareLines(const QList<QByteArray> &lines);

// Reads the file whole. Raises an AppError (the file's error text) when it cannot be read.
FirmwareImage readFirmwareFile(const QString &path);

} // namespace jvane
