#pragma once

#include "common/AppError.h"

class QSqlError;

namespace jvane {

// Errors of the data layer, numbered as operators and the error log have always seen them.
namespace dataerr {
constexpr qint32 ConnectionFailed = 101;      // also: a transaction begun twice
constexpr qint32 NoTransaction = 102;
constexpr qint32 NoCurrentRecord = 3021;
constexpr qint32 NotUpdatable = 3251;
constexpr qint32 ItemNotFound = 3265;
// The database refused a statement or could not be opened (the driver's text says why).
constexpr qint32 DriverError = -2147217900;   // 0x80040E14
// A row of the recordset is no longer in the table.
constexpr qint32 RowNotFound = -2147217864;   // 0x80040E38
} // namespace dataerr

AppError driverError(const QSqlError &error);
AppError noCurrentRecord();
AppError itemNotFound(const QString &fieldName);
AppError notUpdatable();
AppError rowNotFound(const QString &table);

// The database refused to write because the disk (or the file's room on it) is full.
bool isDiskFull(qint32 number, const QString &description);
// The database refused because another program holds the file (and held it beyond the wait).
bool isDatabaseLocked(qint32 number, const QString &description);
// What an operation did not do because the database could not be used, said as the operator
// needs it: "<notDone>: another program holds the database (<the database's words>)." when
// another program held the file beyond the wait, "<notDone>: the disk is full (<the
// database's words>)." when the disk refused the write; any other error as it came. `notDone`
// names what was not stored or done: "The setting file "A" was not saved".
AppError notDoneBecause(const AppError &error, const QString &notDone);

} // namespace jvane
