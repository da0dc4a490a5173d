#pragma once

#include "common/SettingsMirror.h"
#include "data/Recordset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace jvane {

// The 31 settings columns that the screen state (INITIAL) and the setting files (saved) share:
// how an empty column reads, and how each mirror member is written. Every reader and writer of
// a whole settings record goes through here.
class SettingsRecord {
public:
    // What an empty Mat_wo / Mat_ho reads as: the output raster when the screen state is read,
    // 0 for a setting file.
    struct WindowDefaults {
        double width = 0;
        double height = 0;
    };

    // The current row of `row` read over a copy of `start`. A value that does not convert to
    // its member's type (text in a number column, a number beyond 16 bits) raises an AppError
    // naming the column, with `source` as its source; nothing of `start` is changed then.
    static SettingsMirror read(const Recordset &row, const SettingsMirror &start,
                               WindowDefaults windowDefaults, const QString &source);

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
