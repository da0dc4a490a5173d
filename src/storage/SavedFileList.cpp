#include "storage/SavedFileList.h"

#include "common/AppError.h"
#include "common/Numbers.h"
#include "data/DataConnection.h"

#include <algorithm>

namespace jvane {

QList<SavedFileRow> MemorySavedFiles::savedFilesByName()
{
    QList<SavedFileRow> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [](const SavedFileRow &a, const SavedFileRow &b) {
        const bool aNull = a.Name.isNull();
        const bool bNull = b.Name.isNull();
        if (aNull || bNull)
            return aNull && !bNull;
        // The database's NOCASE folds ASCII letters only.
        const auto fold = [](const QString &name) {
            QString folded = name;
            for (QChar &c : folded)
                if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                    c = QChar(c.unicode() + 32);
            return folded;
        };
        const QString fa = fold(a.Name.toString());
        const QString fb = fold(b.Name.toString());
        return fa != fb ? fa < fb : a.rowid < b.rowid;
    });
    return sorted;
}

QList<SavedFileRow> DatabaseSavedFiles::savedFilesByName()
{
    recordset_ = data_.GetRecordset(Query);
    QList<SavedFileRow> rows;
    rows.reserve(recordset_.RecordCount());
    for (recordset_.MoveFirst(); !recordset_.isEOF(); recordset_.MoveNext())
        rows += SavedFileRow{recordset_.value(QStringLiteral("Name")),
                             recordset_.value(QStringLiteral("Input_Format")),
                             recordset_.value(QStringLiteral("Output_Format")),
                             recordset_.value(QStringLiteral("rowid")).toLongLong()};
    return rows;
}

bool SavedFileList::formatClass(const QVariant &format, int &formatClass)
{
    if (isEmptyValue(format))
        return false;
    double code = 0;
    try {
        code = toDouble(format);
    } catch (const AppError &) {
        return false;  // a text that spells no number
    }
    bool found = false;
    // Three tests, each on its own, as the ranges never overlap.
    if (code >= 0 && code <= 9) {
        formatClass = 1;
        found = true;
    }
    if (code >= 10 && code <= 19) {
        formatClass = 0;
        found = true;
    }
    if (code >= 20 && code <= 29) {
        formatClass = 2;
        found = true;
    }
    return found;
}

QString SavedFileList::listedName(const SavedFileRow &row)
{
    return row.Name.isNull() ? QString() : row.Name.toString();
}

void SavedFileList::list(std::optional<int> moduleConfig, const std::function<void(const SavedFileRow &)> &listed)
{
    const QList<SavedFileRow> rows = source_.savedFilesByName();
    sortList_.FillSortListTable();
    for (const SavedFileRow &row : rows) {
        // A format that gives no class (empty, not a number, outside the ranges) leaves the row
        // unclassified: taking the class of whichever row came before would offer a file the
        // modules may not handle. Such rows, and those the table has no cell for (analog RGB
        // output, an unknown module configuration), are passed over and the listing goes on.
        const bool inClassed = formatClass(row.Input_Format, fileInClass_);
        const bool outClassed = formatClass(row.Output_Format, fileOutClass_);
        if (!moduleConfig || (inClassed && outClassed && sortList_.listed(fileInClass_, fileOutClass_, *moduleConfig)))
            listed(row);
    }
}

QStringList SavedFileList::listNames(std::optional<int> moduleConfig)
{
    QStringList names;
    list(moduleConfig, [&names](const SavedFileRow &row) { names += listedName(row); });
    return names;
}

} // namespace jvane
