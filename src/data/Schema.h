#pragma once

#include <QList>
#include <QString>

class QSqlDatabase;

namespace jvane::schema {

struct Column {
    QString name;
    QString type; // SQLite type affinity
};

// The 31 settings columns that the screen state (INITIAL) and the setting files (saved) share,
// in the order the settings record takes them.
const QList<Column> &settingsColumns();

// The full frame the first-run INITIAL rows start with: the push brings an over-size output
// window down to each standard's own frame.
constexpr double SeedWindowWidth = 1920;
constexpr double SeedWindowHeight = 1080;

// Creates whatever table of the preset database is missing, with its first rows (INITIAL rows
// for the models 0..3, Presets rows 1..8, no setting files), in one transaction. Tables that
// exist are left as they are. Raises the driver's error.
void ensurePresetDatabase(QSqlDatabase &db);

// The table of setting files alone, as an exchange file holds it.
void ensureSavedTable(QSqlDatabase &db);

} // namespace jvane::schema
