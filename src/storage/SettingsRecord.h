#pragma once

#include "common/MendedValues.h"
#include "common/SettingsMirror.h"
#include "data/Recordset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace jvane {

// The 31 settings columns that the screen state (INITIAL) and the setting files (saved) share
// (data/SettingsColumns.h lists them): how an empty column reads, and how each mirror member is
// written. Every reader and writer of a whole settings record goes through here.
class SettingsRecord {
public:
    // What an empty Mat_wo / Mat_ho reads as: the output raster when the screen state is read,
    // 0 for a setting file.
    struct WindowDefaults {
        double width = 0;
        double height = 0;
    };

    // The current row of `row` read over a copy of `start`, each column on its own: an empty
    // cell (and a 0 where it counts as empty) reads as the column's default, and so does a value
    // that cannot be taken as its member's (text or binary data in a number column, a number
    // beyond 16 bits, Inf, a zoom lock other than 0 and 1, a zoom factor the zoom arrows could
    // not reach, a column the table lacks); each of those is noted in `mended`, every good value
    // is kept. Raises only when there is no current row.
    static SettingsMirror read(const Recordset &row, const SettingsMirror &start,
                               WindowDefaults windowDefaults, MendedValues &mended);

    // One whole-number column read the same way: an empty cell gives `nullValue` (so does a 0
    // when `alsoForZero`); a value that is no whole number of 16 bits or lies outside low..high
    // gives `nullValue` too, noted in `mended`.
    static int readWhole(const Recordset &row, const QString &column, int nullValue, int low, int high,
                         MendedValues &mended, bool alsoForZero = false);

    // The column names (as written) and values that the write rules give for `mirror`, in
    // column order. Raises, naming the column, for a member that no column can hold.
    static QList<QPair<QString, QVariant>> columnValues(const SettingsMirror &mirror,
                                                        const QString &source);

    // Sets every settings column of the current row of `row`; all values are computed first,
    // so a member that cannot be written leaves the row untouched.
    static void write(Recordset &row, const SettingsMirror &mirror, const QString &source);

    // A whole 16-bit column value, raising an error naming `column` when it does not fit.
    static qint16 int16Column(const QVariant &value, const QString &column, const QString &source);

    // Setting-file passwords: "$pbkdf2-sha256$<iterations>$<salt>$<hash>" with a fresh salt each
    // time. A stored value without the marker (older files) matches only the same text exactly.
    static constexpr int PasswordIterations = 100000;
    static QString hashPassword(const QString &typed);
    static bool passwordMatches(const QString &typed, const QString &stored);
    static bool isHashedPassword(const QString &stored);
};

} // namespace jvane
