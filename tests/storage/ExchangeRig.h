/*
 * Gives the exchange tests two outside views of SQLite files and one rig for the panel's export
 * and import. SqlFile opens any path on its own Qt connection to create, fill and read table saved
 * as another program would. fileDigest hashes a file's bytes so a test can tell whether a run
 * changed it. ExchangeRig's members are built in the order declared, after its base, so errors,
 * log, connection and own exist before exchange, exportRun and importRun take references to them.
 * addOwn and ownRows open a separate SqlFile on databasePath() for each call, beside the rig's own
 * connection.
 */
#pragma once

#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "data/ErrorLog.h"
#include "data/SharedConnection.h"
#include "storage/ExchangeDatabase.h"
#include "storage/ExportRun.h"
#include "storage/ImportRun.h"
#include "support/BoxErrors.h"
#include "support/PanelFakes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>
#include <QVariantMap>

#include <functional>

namespace jvane::test {

// A SQLite file handled as another program would: made, filled and read outside the panel.
class SqlFile {
public:
    // The connection name is a fresh UUID, so several SqlFile objects, even on one path, never
    // collide in Qt's global connection list; a file that cannot be opened ends the whole test
    // run.
    explicit SqlFile(const QString &path)
        : name_(QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        if (!db_.open())
            qFatal("cannot open %s", qPrintable(path));
    }
    ~SqlFile()
    {
        db_.close();
        // The member must drop its handle before removeDatabase, since Qt warns and keeps a
        // connection that a QSqlDatabase still refers to.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }

    // Values bind to the ? marks in list order; any failure ends the run with the statement and
    // the driver's error.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db_);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }

    // A table saved of the program's layout, or with the columns given.
    void createSaved(const QStringList &columns = {})
    {
        // An empty list builds the program's full layout; otherwise the definitions are joined as
        // given, e.g. {"Name TEXT", "Extra"} gives CREATE TABLE saved (Name TEXT, Extra).
        if (columns.isEmpty()) {
            exec(QStringLiteral(
                "CREATE TABLE saved (Name TEXT, password_protect INTEGER, Password TEXT, ID INTEGER, "
                "Jvane_version INTEGER, Input_Format INTEGER, Output_Format INTEGER, Add_2 INTEGER, "
                "Input_Hor_Pos INTEGER, Input_Ver_Pos INTEGER, Genlock INTEGER, Input_Aspect REAL, "
                "Output_Aspect REAL, Input_Framing INTEGER, Frame_Update INTEGER, Pulse_Phase INTEGER, "
                "Zoom_Val REAL, Zoom_x REAL, Zoom_y REAL, Zoom_Type TEXT, Pani REAL, Scani REAL, Pano REAL, "
                "Scano REAL, VF_Type INTEGER, Vertical_Filter INTEGER, HF_Type INTEGER, "
                "Horizontal_Filter INTEGER, Mat_OnOff REAL, Mat_xo REAL, Mat_wo REAL, Mat_yo REAL, "
                "Mat_ho REAL, Add_1 INTEGER, Add_19 INTEGER, Add_20 INTEGER)"));
        } else {
            exec(QStringLiteral("CREATE TABLE saved (%1)").arg(columns.join(QStringLiteral(", "))));
        }
    }

    // Names and values come from one loop, so they stay paired; QVariantMap walks keys sorted,
    // e.g. {"Pano": 1, "Name": "A"} gives ("Name", "Pano") VALUES (?, ?) bound to "A", 1. Keys are
    // double-quoted, the table name is not.
    void insert(const QVariantMap &row, const QString &table = QStringLiteral("saved"))
    {
        QStringList names, marks;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            names += QLatin1Char('"') + it.key() + QLatin1Char('"');
            marks += QStringLiteral("?");
            values += it.value();
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values);
    }

    // `count` rows by one statement, in one transaction: row i takes `values(i)`.
    void fill(const QString &insert, int count, const std::function<QVariantList(int)> &values)
    {
        // One transaction around all rows, so the file is written once at the commit rather than
        // once per row.
        db_.transaction();
        QSqlQuery q(db_);
        if (!q.prepare(insert))
            qFatal("%s: %s", qPrintable(insert), qPrintable(q.lastError().text()));
        for (int i = 0; i < count; ++i) {
            for (const QVariant &v : values(i))
                q.addBindValue(v);
            // A row whose values do not match the statement's marks fails here and ends the run
            // before the commit.
            if (!q.exec())
                qFatal("%s: %s", qPrintable(insert), qPrintable(q.lastError().text()));
        }
        db_.commit();
    }

    // Every row of table saved in the order it was written.
    QList<QVariantMap> rows()
    {
        QList<QVariantMap> result;
        QSqlQuery q(db_);
        // Ordering by rowid gives the rows in the order they were appended.
        if (!q.exec(QStringLiteral("SELECT * FROM saved ORDER BY rowid")))
            qFatal("%s", qPrintable(q.lastError().text()));
        while (q.next()) {
            QVariantMap row;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                row.insert(r.fieldName(i), q.value(i));
            result += row;
        }
        return result;
    }

    QSqlDatabase &db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};

// Returns an empty array when the file cannot be opened, so a missing file never matches an
// existing file's SHA-256 digest.
inline QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One run of the panel's exchange functions on the panel's fakes: the program's own database in
// the fresh data folder, the exchange file beside it, scripted boxes and dialogs.
struct ExchangeRig : PanelFakes {
    ExchangeRig()
    {
        // The state is set before the connection is established.
        state.ExeName = QStringLiteral("WJVane");
        state.DeviceModel = 1;
        state.ModuleConfig = 31;
        connection.EstablishConnection();  // the file with its tables, as after start-up
    }
    ~ExchangeRig() { connection.TerminateConnection(); }

    // Rows written into the program's own table saved.
    void addOwn(const QVariantMap &row)
    {
        // Each call uses its own short-lived connection; the insert runs outside any transaction,
        // so it is in the file before the call returns.
        SqlFile file(databasePath());
        file.insert(row);
    }
    QList<QVariantMap> ownRows()
    {
        SqlFile file(databasePath());
        return file.rows();
    }

    // errors reports through the base's dialogs.
    BoxErrors errors{dialogs};
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection own{connection};
    PanelState state;
    ExchangeDatabase exchange{log, errors};
    // Both runs share one state, dialogs, errors, own connection, exchange file and clock, so a
    // test can export then import on one rig and see the first run's effects.
    ExportRun exportRun{state, dialogs, errors, own, exchange, clock};
    ImportRun importRun{state, dialogs, errors, own, exchange, clock};
};

} // namespace jvane::test
