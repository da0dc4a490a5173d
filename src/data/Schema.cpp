#include "data/Schema.h"

#include "data/DataErrors.h"
#include "data/SettingsColumns.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace jvane::schema {

namespace {

const QString kInteger = QStringLiteral("INTEGER");
const QString kReal = QStringLiteral("REAL");
const QString kText = QStringLiteral("TEXT");
const QString kInitial = QStringLiteral("INITIAL");
const QString kSaved = QStringLiteral("saved");
const QString kPresets = QStringLiteral("Presets");


// A column's default as SQL text: ALTER TABLE takes no bound value.
QString literal(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        QString text = v.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return QString::number(v.toLongLong());
}

QString definition(const Column &c)
{
    return quoted(c.name) + QLatin1Char(' ') + c.type;
}

QString columnList(const QList<Column> &columns)
{
    QStringList parts;
    for (const Column &c : columns)
        parts += definition(c);
    return parts.join(QStringLiteral(", "));
}

QList<Column> withSettings(QList<Column> columns)
{
    for (const SettingsColumn &c : settingsColumns())
        columns.append({c.columnName(), c.sqlType(), c.fill()});
    return columns;
}

void exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw driverError(query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw driverError(query.lastError());
}

QStringList firstColumn(QSqlDatabase &db, const QString &sql, int column)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw driverError(query.lastError());
    QStringList values;
    while (query.next())
        values += query.value(column).toString();
    if (query.lastError().isValid())
        throw driverError(query.lastError());
    return values;
}

// The name as the file spells it, or an empty text.
QString found(const QStringList &names, const QString &name)
{
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

void createTable(QSqlDatabase &db, const QString &name, const QList<Column> &columns)
{
    exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(name), columnList(columns)));
}

// One table the file should hold, and what to do when it lacks it.
struct Wanted {
    QString name;
    QList<Column> columns;
    std::function<void(QSqlDatabase &)> seed;
};

// What the file lacks of `wanted`: whole tables, and columns of the tables it has.
struct Missing {
    QList<const Wanted *> tables;
    QList<QPair<QString, Column>> columns;  // the table as the file spells it, the column
    bool isEmpty() const { return tables.isEmpty() && columns.isEmpty(); }
};

Missing missingFrom(QSqlDatabase &db, const QList<Wanted> &wanted)
{
    Missing missing;
    const QStringList tables = tableNames(db);
    for (const Wanted &w : wanted) {
        const QString table = found(tables, w.name);
        if (table.isEmpty()) {
            missing.tables += &w;
            continue;
        }
        const QStringList columns = columnNames(db, table);
        for (const Column &c : w.columns)
            if (found(columns, c.name).isEmpty())
                missing.columns.append({table, c});
    }
    return missing;
}

// The file is only read when it lacks nothing. Otherwise the write lock is taken before the
// file is looked at again, so that what another program made meanwhile is not made twice.
void ensure(QSqlDatabase &db, const QList<Wanted> &wanted)
{
    if (missingFrom(db, wanted).isEmpty())
        return;
    exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const Missing missing = missingFrom(db, wanted);
        for (const Wanted *w : missing.tables) {
            createTable(db, w->name, w->columns);
            if (w->seed)
                w->seed(db);
        }
        for (const auto &[table, column] : missing.columns) {
            QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(table), definition(column));
            if (!column.fill.isNull())
                sql += QStringLiteral(" DEFAULT ") + literal(column.fill);
            exec(db, sql);
        }
        exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void seedInitial(QSqlDatabase &db)
{
    for (int model = 0; model <= 3; ++model) {
        const SeedFormats formats = seedFormats(model);
        exec(db,
             QStringLiteral("INSERT INTO \"INITIAL\" (ID, Input_Format, Output_Format, Mat_wo, Mat_ho) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {model, formats.input, formats.output, SeedWindowWidth, SeedWindowHeight});
    }
}

void seedPresets(QSqlDatabase &db)
{
    for (int id = 1; id <= 8; ++id)
        exec(db, QStringLiteral("INSERT INTO \"Presets\" (id) VALUES (?)"), {id});
}

} // namespace

SeedFormats seedFormats(int model)
{
    // Null reads as 525-NTSC on both sides, which the M Vane offers only as an input and the
    // Kiv2 only as an output: each starts on the first standard its pages do offer instead.
    switch (model) {
    case 2:
        return {QVariant(), SeedMVaneOutput};
    case 3:
        return {SeedKiv2Input, QVariant()};
    default:
        return {};
    }
}

QList<Column> initialColumns()
{
    return withSettings({{QStringLiteral("ID"), kInteger, {}},
                         {QStringLiteral("Com_Port"), kInteger, 1},
                         {QStringLiteral("Bit_Rate"), kInteger, {}},
                         {QStringLiteral("Stop_Bit"), kInteger, {}},
                         {QStringLiteral("Parity"), kText, {}},
                         {QStringLiteral("Baud_Rate"), kInteger, {}},
                         {QStringLiteral("Jvane_version"), kInteger, {}}});
}

QList<Column> savedColumns()
{
    return withSettings({{QStringLiteral("Name"), kText, {}},
                         {QStringLiteral("password_protect"), kInteger, {}},
                         {QStringLiteral("Password"), kText, {}},
                         {QStringLiteral("ID"), kInteger, {}},
                         {QStringLiteral("Jvane_version"), kInteger, {}}});
}

QList<Column> presetColumns()
{
    return {{QStringLiteral("id"), kInteger, {}},  {QStringLiteral("Zoom_x"), kReal, {}},
            {QStringLiteral("Zoom_y"), kReal, {}}, {QStringLiteral("Pani"), kReal, {}},
            {QStringLiteral("Scani"), kReal, {}},  {QStringLiteral("Pano"), kReal, {}},
            {QStringLiteral("Scano"), kReal, {}}};
}

QStringList tableNames(QSqlDatabase &db)
{
    return firstColumn(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), 0);
}

QStringList columnNames(QSqlDatabase &db, const QString &table)
{
    const QStringList names = firstColumn(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), 1);
    // A table that is there has columns: none means its layout could not be read.
    if (names.isEmpty())
        throw driverError(QSqlError(QString(), QStringLiteral("The columns of table %1 could not be read").arg(table)));
    return names;
}

void ensurePresetDatabase(QSqlDatabase &db)
{
    ensure(db, {{kInitial, initialColumns(), seedInitial},
                {kSaved, savedColumns(), {}},
                {kPresets, presetColumns(), seedPresets}});
}

void ensureSavedTable(QSqlDatabase &db)
{
    ensure(db, {{kSaved, savedColumns(), {}}});
}

QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace jvane::schema
