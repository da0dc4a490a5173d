/*
 * Keeps a query's rows in memory with a current position, per-field change bits, new-row flags and
 * the rowids of deleted rows. DataConnection fills it through addFetchedRow and clears the pending
 * state with markSaved after a successful write. The position runs from -1 (before the first row)
 * to the row count (past the last).
 */
#include "data/Recordset.h"

#include "data/DataErrors.h"

namespace jvane {

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull && bNull;
    // Numbers compare as doubles, and Bool counts as a number: int 3 equals double 3.0, and true
    // equals 1. Any other pair compares as text, so the text "3" also equals int 3.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

} // namespace

void Recordset::MoveNext()
{
    if (isEOF())
        throw noCurrentRecord();
    ++position_;
}

void Recordset::MovePrevious()
{
    // From the first row a call moves to -1 (BOF), and a second call throws.
    if (position_ < 0)
        throw noCurrentRecord();
    --position_;
}

int Recordset::position(const QHash<QString, int> &index, const QString &name)
{
    // The index holds each field as the table spells it and in lower case.
    auto it = index.constFind(name);
    // Any spelling falls back to its lower-case key: "ZOOM_X" finds the entry "zoom_x".
    if (it == index.constEnd())
        it = index.constFind(name.toLower());
    return it == index.constEnd() ? -1 : it.value();
}

int Recordset::fieldIndex(const QString &name) const
{
    const int i = position(index_, name);
    if (i < 0)
        throw itemNotFound(name);
    return i;
}

bool Recordset::hasField(const QString &name) const
{
    return position(index_, name) >= 0;
}

Recordset::Row &Recordset::currentRow()
{
    if (!hasCurrentRow())
        throw noCurrentRecord();
    return rows_[position_];
}

const Recordset::Row &Recordset::currentRow() const
{
    if (!hasCurrentRow())
        throw noCurrentRecord();
    return rows_[position_];
}

QVariant Recordset::value(const QString &name) const
{
    const int i = fieldIndex(name);
    return currentRow().values.at(i);
}

bool Recordset::isNull(const QString &name) const
{
    const QVariant v = value(name);
    return !v.isValid() || v.isNull();
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    const int i = fieldIndex(name);
    Row &row = currentRow();
    // A null value is stored as an invalid QVariant, the form isNull and sameValue expect. The
    // change bit is set even when the value is unchanged.
    row.values[i] = value.isNull() ? QVariant() : value;
    row.changed.setBit(i);
}

void Recordset::AddNew()
{
    Row row;
    row.values.resize(fields_.size());
    row.changed.resize(int(fields_.size()));
    row.isNew = true;
    rows_.append(std::move(row));
    position_ = int(rows_.size()) - 1;
}

void Recordset::Delete()
{
    const Row &row = currentRow();
    // A new row was never in the table, so only a fetched row leaves a rowid to delete.
    if (!row.isNew)
        deleted_.append(row.rowid);
    // position_ is kept, so the following row moves into it. Removing the last row leaves the set
    // at EOF.
    rows_.removeAt(position_);
}

bool Recordset::Find(const QString &name, const QVariant &value)
{
    const int i = fieldIndex(name);
    if (position_ < 0)
        position_ = 0;
    // With no match, position_ stops at the row count, which is EOF.
    for (; position_ < rows_.size(); ++position_) {
        if (sameValue(rows_.at(position_).values.at(i), value))
            return true;
    }
    return false;
}

Recordset Recordset::withoutRows() const
{
    Recordset rs;
    rs.table_ = table_;
    rs.updatable_ = updatable_;
    rs.fields_ = fields_;
    rs.index_ = index_;
    return rs;
}

Recordset Recordset::rowAlone() const
{
    Recordset rs = withoutRows();
    // The row is copied with its rowid, new-row flag and change bits, so saving the copy writes
    // the same changes.
    rs.rows_.append(currentRow());
    return rs;
}

bool Recordset::hasPendingChanges() const
{
    if (!deleted_.isEmpty())
        return true;
    for (const Row &row : rows_)
        if (row.isNew || row.changed.count(true) > 0)
            return true;
    return false;
}

void Recordset::addFetchedRow(qint64 rowid, QList<QVariant> values)
{
    Row row;
    row.values = std::move(values);
    row.changed.resize(int(fields_.size()));
    row.rowid = rowid;
    rows_.append(std::move(row));
}

void Recordset::markSaved(const QList<QPair<int, qint64>> &insertedRowids)
{
    // Each pair holds an index into rows_ and the rowid the table gave that new row, so rows must
    // keep their places between the write and this call.
    for (const auto &[rowIndex, rowid] : insertedRowids) {
        rows_[rowIndex].rowid = rowid;
        rows_[rowIndex].isNew = false;
    }
    for (Row &row : rows_)
        row.changed.fill(false);
    deleted_.clear();
}

} // namespace jvane
