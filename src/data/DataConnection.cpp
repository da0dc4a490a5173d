#include "data/DataConnection.h"

#include "data/Schema.h"

#include "data/BoundedCache.h"
#include "data/DataErrors.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace jvane {

namespace {

const QString kClass = QStringLiteral("clsGlobalDAL");
const QString kRowidField = QStringLiteral("jvane_rowid");

// A plain query of one table ("SELECT * FROM saved WHERE Name = ? ORDER BY Name") can be
// written back: it is run with the table's row key in front so each row knows where it
// belongs. Anything else (joins, expressions, grouping) gives a read-only recordset.
struct Plan {
    QString sql;
    QString table;
    bool updatable = false;
};

Plan plan(const QString &sqlText)
{
    static const QRegularExpression select(
        QStringLiteral(R"(^\s*SELECT\s+(.+?)\s+FROM\s+("?)([A-Za-z_][A-Za-z0-9_]*)\2(\s.*|;.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression plainColumns(
        QStringLiteral(R"(^\s*(\*|[A-Za-z_][A-Za-z0-9_]*(\s*,\s*[A-Za-z_][A-Za-z0-9_]*)*)\s*$)"));
    static const QRegularExpression plainRest(
        QStringLiteral(R"(^\s*(;\s*)?$|^\s*(WHERE|ORDER|LIMIT)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression compound(
        QStringLiteral(R"(\b(GROUP|UNION|JOIN|INTERSECT|EXCEPT|HAVING|DISTINCT)\b)"),
        QRegularExpression::CaseInsensitiveOption);

    const QRegularExpressionMatch m = select.match(sqlText);
    if (m.hasMatch()) {
        const QString columns = m.captured(1);
        const QString rest = m.captured(4);
        if (plainColumns.match(columns).hasMatch() && plainRest.match(rest).hasMatch()
            && !compound.match(rest).hasMatch()) {
            return {QStringLiteral("SELECT rowid AS %1, %2 FROM %3%4")
                        .arg(kRowidField, columns.trimmed(), schema::quoted(m.captured(3)), rest),
                    m.captured(3), true};
        }
    }
    return {sqlText, QString(), false};
}

QVariant fetched(const QVariant &v)
{
    return v.isNull() ? QVariant() : v;
}

// The driver binds the types it does not know as text; a 16-bit integer or a float would
// then land in a text column as text.
QVariant bindable(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toInt();
    case QMetaType::Long:
    case QMetaType::ULong:
        return v.toLongLong();
    case QMetaType::Float:
        return v.toDouble();
    default:
        return v;
    }
}

// The plan of each query text, and the fields its rows came with last time: a query run for
// every row of an import then costs no parsing and no field table of its own. The fields are
// checked against each result, since one text may read tables of different layouts.
struct Shape {
    Plan plan;
    QStringList fields;
    QHash<QString, int> index;
};

Shape &shapeOf(const QString &sqlText)
{
    static QHash<QString, Shape> shapes;
    return boundedEntry(shapes, sqlText, 64, [&] { return Shape{plan(sqlText), {}, {}}; });
}

// A statement of the connection, released on every way out so that it holds no lock.
class Running {
public:
    Running(SharedConnection &connection, const QString &sql, const QVariantList &values)
        : query_(connection.statement(sql))
    {
        for (const QVariant &v : values)
            query_.addBindValue(bindable(v));
        if (!query_.exec()) {
            const QSqlError error = query_.lastError();
            query_.finish();
            throw driverError(error);
        }
    }
    ~Running() { query_.finish(); }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

    QSqlQuery &query() { return query_; }

private:
    QSqlQuery &query_;
};

} // namespace

DataConnection::DataConnection(SharedConnection &connection) : connection_(connection) {}

DataConnection::~DataConnection()
{
    if (established_)
        connection_.TerminateConnection();
}

void DataConnection::ensureEstablished()
{
    if (!established_) {
        connection_.EstablishConnection();
        established_ = true;
    }
}

Recordset DataConnection::GetRecordset(const QString &sqlText, const QVariantList &values)
{
    ensureEstablished();
    try {
        Recordset rs;
        connection_.waitingForOthers([&] { rs = read(sqlText, values); });
        return rs;
    } catch (const AppError &e) {
        connection_.errorLog().LogError(e, kClass + QStringLiteral(".GetRecordset"));
    }
}

Recordset DataConnection::read(const QString &sqlText, const QVariantList &values)
{
    Shape &shape = shapeOf(sqlText);
    const Plan &p = shape.plan;
    Running running(connection_, p.sql, values);
    QSqlQuery &query = running.query();

    Recordset rs;
    rs.table_ = p.table;
    rs.updatable_ = p.updatable;
    const QSqlRecord record = query.record();
    const int first = p.updatable ? 1 : 0;
    bool sameFields = shape.fields.size() == record.count() - first;
    for (int i = first; sameFields && i < record.count(); ++i)
        sameFields = shape.fields.at(i - first) == record.fieldName(i);
    if (!sameFields) {
        shape.fields.clear();
        shape.index.clear();
        for (int i = first; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            shape.fields += name;
            // Looked up as the caller spells it first, so the usual spelling costs nothing.
            shape.index.insert(name.toLower(), i - first);
            shape.index.insert(name, i - first);
        }
    }
    rs.fields_ = shape.fields;
    rs.index_ = shape.index;
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(record.count() - first);
        for (int i = first; i < record.count(); ++i)
            row += fetched(query.value(i));
        rs.addFetchedRow(p.updatable ? query.value(0).toLongLong() : -1, std::move(row));
    }
    if (query.lastError().isValid())
        throw driverError(query.lastError());
    rs.position_ = 0;
    return rs;
}

void DataConnection::writeChanges(Recordset &rs, QList<QPair<int, qint64>> &inserted)
{
    const QString table = schema::quoted(rs.table_);

    for (qint64 rowid : std::as_const(rs.deleted_)) {
        Running deleted(connection_, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {rowid});
        if (deleted.query().numRowsAffected() != 1)
            throw rowNotFound(rs.table_);
    }

    // Rows changed alike share one text: an export or an import writes thousands of them.
    static QHash<QString, QHash<QBitArray, QString>> texts;
    const QString layout = rs.table_ + QLatin1Char('\n') + rs.fields_.join(QLatin1Char('\n'));
    QHash<QBitArray, QString> &ofLayout = boundedEntry(texts, layout, 16, [] { return QHash<QBitArray, QString>(); });

    for (int r = 0; r < rs.rows_.size(); ++r) {
        const Recordset::Row &row = rs.rows_.at(r);
        if (!row.isNew && row.changed.count(true) == 0)
            continue;
        QVariantList values;
        for (int i = 0; i < rs.fields_.size(); ++i)
            if (row.changed.testBit(i))
                values += row.values.at(i);
        // The changed fields, and one more bit for a new row.
        QBitArray key = row.changed;
        key.resize(key.size() + 1);
        key.setBit(key.size() - 1, row.isNew);
        const QString &text = boundedEntry(ofLayout, key, 64, [&] { return changeText(rs, row); });
        if (row.isNew) {
            Running insert(connection_, text, values);
            inserted.append({r, insert.query().lastInsertId().toLongLong()});
        } else {
            values += row.rowid;
            Running update(connection_, text, values);
            if (update.query().numRowsAffected() != 1)
                throw rowNotFound(rs.table_);
        }
    }
}

QString DataConnection::changeText(const Recordset &rs, const Recordset::Row &row)
{
    const QString table = schema::quoted(rs.table_);
    QStringList names;
    for (int i = 0; i < rs.fields_.size(); ++i)
        if (row.changed.testBit(i))
            names += schema::quoted(rs.fields_.at(i));
    if (!row.isNew)
        return QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, names.join(QStringLiteral(" = ?, ")));
    if (names.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks += QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

qint16 DataConnection::SaveRecordset(Recordset &rs)
{
    ensureEstablished();
    try {
        if (!rs.hasPendingChanges())
            return 1;
        if (!rs.updatable_)
            throw notUpdatable();

        connection_.waitingForOthers([&] { write(rs); });
        return 1;
    } catch (const AppError &e) {
        connection_.errorLog().LogError(e, kClass + QStringLiteral(".SaveRecordset"));
    }
}

void DataConnection::write(Recordset &rs)
{
    QSqlDatabase db = connection_.database();
    // Inside a transaction the caller began, the save is a savepoint of it.
    const bool nested = connection_.transactionOpen();
    // Its own transaction takes the write lock at once: a lock met there leaves nothing done,
    // and one met by the commit is undone below; either way the save is run again whole.
    Running(connection_, nested ? QStringLiteral("SAVEPOINT jvane_save") : QStringLiteral("BEGIN IMMEDIATE"), {});

    QList<QPair<int, qint64>> inserted;
    try {
        writeChanges(rs, inserted);
        if (nested)
            Running(connection_, QStringLiteral("RELEASE jvane_save"), {});
        else if (!db.commit())
            throw driverError(db.lastError());
    } catch (const AppError &) {
        if (nested) {
            QSqlQuery undo(db);
            undo.exec(QStringLiteral("ROLLBACK TO jvane_save"));
            undo.exec(QStringLiteral("RELEASE jvane_save"));
        } else {
            db.rollback();
        }
        throw;
    }
    rs.markSaved(inserted);
}

qint16 DataConnection::BeginTrans()
{
    ensureEstablished();
    return connection_.modBedinTrans();
}

qint16 DataConnection::CommitTrans()
{
    ensureEstablished();
    return connection_.modCommitTrans();
}

qint16 DataConnection::RollBackTrans()
{
    ensureEstablished();
    return connection_.modRollBackTrans();
}

} // namespace jvane
