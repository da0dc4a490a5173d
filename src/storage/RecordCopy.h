#pragma once

#include "data/Recordset.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace jvane {

// One row of a table saved as it was read, detached from its recordset, so that rows of two
// databases can be held side by side. Columns are found without regard to letter case.
class SourceRow {
public:
    static SourceRow of(const Recordset &rs);  // the current row; 3021 without one

    bool has(const QString &column) const { return Recordset::position(positions_, column) >= 0; }
    // An absent column reads as empty.
    QVariant value(const QString &column) const
    {
        const int i = Recordset::position(positions_, column);
        return i < 0 ? QVariant() : values_.at(i);
    }
    void set(const QString &column, const QVariant &value);

private:
    // Shared with the recordset the row was read from, until a column is added.
    QHash<QString, int> positions_;
    QList<QVariant> values_;
};

// The copy of a setting file from one table saved into another: the program's own values for
// the writer (ID, Jvane_version), the source's name rules left to the caller, its flag and
// stored password carried byte for byte, and the settings columns with the copy's defaults.
class RecordCopy {
public:
    // The columns a source table must hold for its rows to be copied.
    static QStringList requiredColumns();

    // The columns and values the copy writes into the target row, in order. Raises (nothing
    // then being written) when a value cannot be written as the column's type.
    static QList<QPair<QString, QVariant>> copiedValues(const SourceRow &source, const QString &name,
                                                        int moduleConfig, int deviceModel);

    // Fills the current row of `target` whole or not at all.
    static void CopyPresetRecord(const SourceRow &source, Recordset &target, const QString &name,
                                 int moduleConfig, int deviceModel);

    // A name the Save panel would store: not empty after trimming, no longer than it takes, no
    // U+2021 (the separator of the network client's list), no control character.
    static bool isStorableName(const QString &name);

    // Why a row from an exchange file may not enter the program's database, or an empty text:
    // every settings value must read as the settings record reads it, the format codes must
    // be standards' codes (0..29), and no text may be of a size no setting file has.
    static QString importProblem(const SourceRow &source);

    // A name as a box shows it: quoted, and shortened when it is very long.
    static QString shownName(const QString &name);
    // The names as a box lists them: the first few, quoted, and how many more.
    static QString shownNames(const QStringList &names);
    // "n of m setting files could not be copied: ..." naming the first few.
    static QString notCopiedText(const QStringList &names, int chosen);
};

} // namespace jvane
