#pragma once

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace jvane {

// A detached set of rows: everything the query returned, held in memory, with a current row.
// Reads, changes, new rows and deletions stay here until DataConnection::SaveRecordset writes
// them all in one transaction. Field names are matched without regard to letter case; an
// empty field reads as an invalid QVariant (isNull()).
class Recordset {
public:
    Recordset() = default;

    // --- position
    int RecordCount() const { return int(rows_.size()); }
    bool isEOF() const { return position_ >= rows_.size(); }
    bool isBOF() const { return position_ < 0 || rows_.isEmpty(); }
    bool hasCurrentRow() const { return position_ >= 0 && position_ < rows_.size(); }
    void MoveFirst() { position_ = 0; }
    void MoveLast() { position_ = rows_.isEmpty() ? 0 : int(rows_.size()) - 1; }
    void MoveNext();
    void MovePrevious();

    // --- fields of the current row; 3021 without a current row, 3265 for an unknown name
    const QStringList &fieldNames() const { return fields_; }
    // Where each field sits in a row's values: the name as the table spells it and in lower
    // case. `position` finds a name in it (-1 for none), whatever its letter case.
    const QHash<QString, int> &fieldPositions() const { return index_; }
    static int position(const QHash<QString, int> &index, const QString &name);
    // The values of the current row, in field order; 3021 without a current row.
    QList<QVariant> currentValues() const { return currentRow().values; }
    bool hasField(const QString &name) const;
    QVariant value(const QString &name) const;
    bool isNull(const QString &name) const;
    void setValue(const QString &name, const QVariant &value);

    // --- rows
    // Appends an empty row and makes it current.
    void AddNew();
    // Removes the current row; the row after it becomes current.
    void Delete();
    // From the current row on, moves to the first row whose field equals `value` (numbers by
    // value, texts exactly, letter case counting); past the end when none does.
    bool Find(const QString &name, const QVariant &value);

    // The current row alone, as a set of its own that writes back to the same table (with
    // the row's pending changes); 3021 without a current row.
    Recordset rowAlone() const;
    // The same fields and table without any row: the place to add one.
    Recordset withoutRows() const;

    // --- write-back
    bool hasPendingChanges() const;
    // Only a plain query of one table can be written back.
    bool isUpdatable() const { return updatable_; }
    const QString &tableName() const { return table_; }

private:
    friend class DataConnection;

    struct Row {
        QList<QVariant> values;
        QBitArray changed;
        qint64 rowid = -1;
        bool isNew = false;
    };

    int fieldIndex(const QString &name) const;
    Row &currentRow();
    const Row &currentRow() const;
    void addFetchedRow(qint64 rowid, QList<QVariant> values);
    void markSaved(const QList<QPair<int, qint64>> &insertedRowids);

    QString table_;
    bool updatable_ = false;
    QStringList fields_;
    QHash<QString, int> index_;
    QList<Row> rows_;
    QList<qint64> deleted_;
    int position_ = 0;
};

} // namespace jvane
