#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;

namespace jvane::schema {

struct Column {
    QString name;
    QString type;  // SQLite type affinity
    QVariant fill; // what a column added to existing rows holds (Null: nothing)
};

// The stored columns of each table: its own, then the settings columns (SettingsColumns.h).
QList<Column> initialColumns();
QList<Column> savedColumns();
QList<Column> presetColumns();

// The tables and the columns of one table, read from the file: a list that cannot be read
// raises the driver's error (a locked file is not an empty one).
QStringList tableNames(QSqlDatabase &db);
QStringList columnNames(QSqlDatabase &db, const QString &table);

// The full frame the first-run INITIAL rows start with: the push brings an over-size output
// window down to each standard's own frame.
constexpr double SeedWindowWidth = 1920;
constexpr double SeedWindowHeight = 1080;

// The standards of the first-run INITIAL rows, Null where the row reads as 525-NTSC: the M Vane
// (model 2) has HD outputs only and starts on 1080i-60 out; the Kiv2 (model 3) has the analog
// RGB input only and starts on it.
inline constexpr int SeedMVaneOutput = 10;
inline constexpr int SeedKiv2Input = 20;
struct SeedFormats {
    QVariant input;
    QVariant output;
};
SeedFormats seedFormats(int model);

// Creates whatever table of the preset database is missing, with its first rows (INITIAL rows
// for the models 0..3, Presets rows 1..8, no setting files), and adds whatever column a table
// lacks, filled as Column::fill says, in one transaction. Rows that exist keep their values.
// A file that lacks nothing is only read. Raises the driver's error.
void ensurePresetDatabase(QSqlDatabase &db);

// The table of setting files alone, as an exchange file holds it.
void ensureSavedTable(QSqlDatabase &db);

// A table or column name as SQL text: double-quoted, inner quotes doubled.
QString quoted(const QString &identifier);

} // namespace jvane::schema
