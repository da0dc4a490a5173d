#pragma once

#include "data/Recordset.h"
#include "data/SharedConnection.h"

#include <QString>
#include <QVariantList>

namespace jvane {

// The data-access object: turns a query into a detached Recordset and writes a changed
// Recordset back in one transaction. It joins the shared connection at its first use (the
// main window holds one as a plain member) and leaves it when destroyed.
//
// Queries carry no outside input in their text: names, ids and values go in `values`, bound
// to the `?` placeholders of `sqlText` in order.
class DataConnection {
public:
    explicit DataConnection(SharedConnection &connection);
    ~DataConnection();
    DataConnection(const DataConnection &) = delete;
    DataConnection &operator=(const DataConnection &) = delete;

    Recordset GetRecordset(const QString &sqlText, const QVariantList &values = {});

    // All pending changes of `recordset` (changed fields, new rows, deleted rows) in one
    // transaction: all or nothing. After a failure every change stays pending and goes with
    // the next save that succeeds. Returns 1.
    //
    // A file another program holds is waited for (see SharedConnection::waitingForOthers).
    qint16 SaveRecordset(Recordset &recordset);

    qint16 BeginTrans();
    qint16 CommitTrans();
    qint16 RollBackTrans();

    bool isEstablished() const { return established_; }
    SharedConnection &connection() { return connection_; }

private:
    void ensureEstablished();
    // One attempt each, run again whole when another program held the file.
    Recordset read(const QString &sqlText, const QVariantList &values);
    void write(Recordset &recordset);
    void writeChanges(Recordset &recordset, QList<QPair<int, qint64>> &inserted);
    static QString changeText(const Recordset &recordset, const Recordset::Row &row);

    SharedConnection &connection_;
    bool established_ = false;
};

} // namespace jvane
