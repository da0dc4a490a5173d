#pragma once

#include "data/Recordset.h"
#include "storage/SortList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace jvane {

// The columns of a row of table saved that the listing reads, and the row's key: two files of
// one name stay two entries, and a choice acts on the row it was listed for.
struct SavedFileRow {
    QVariant Name;
    QVariant Input_Format;
    QVariant Output_Format;
    qint64 rowid = -1;
};

// Every row of table saved, in order of name.
class SavedFileSource {
public:
    virtual ~SavedFileSource() = default;
    virtual QList<SavedFileRow> savedFilesByName() = 0;
};

// Rows held in memory, handed out in the order the database gives them: by name without regard
// to (ASCII) letter case, no name first, rows of one name in the order they were added.
class MemorySavedFiles : public SavedFileSource {
public:
    QList<SavedFileRow> rows;
    QList<SavedFileRow> savedFilesByName() override;
};

class DataConnection;

// Table saved through the data-access object: every row, in order of name. The recordset of
// the last read stays available.
class DatabaseSavedFiles : public SavedFileSource {
public:
    static inline const QString Query = QStringLiteral(
        "SELECT rowid, Name, Input_Format, Output_Format FROM saved ORDER BY Name COLLATE NOCASE, rowid");

    explicit DatabaseSavedFiles(DataConnection &data) : data_(data) {}
    QList<SavedFileRow> savedFilesByName() override;
    Recordset &recordset() { return recordset_; }

private:
    DataConnection &data_;
    Recordset recordset_;
};

// The setting files the panel offers (the File page's Open list, the network client's list):
// every row of table saved in order of name whose classes of input and output standard the
// installed modules can handle. While no module configuration is known, every row: the panel
// cannot tell which files the converter handles, and a list of none would say there are none.
class SavedFileList {
public:
    explicit SavedFileList(SavedFileSource &source) : source_(source) {}

    // Hands each listed row over as it is found, so that a failure part-way leaves the rows
    // before it with the caller. Errors of the source are raised to the caller. `moduleConfig`
    // empty: none known.
    void list(std::optional<int> moduleConfig, const std::function<void(const SavedFileRow &)> &listed);
    QStringList listNames(std::optional<int> moduleConfig);

    // The name a row is listed under: an empty name reads as "".
    static QString listedName(const SavedFileRow &row);

    // The classes of the last format that gave one, also from an earlier listing; 0 (HD) before
    // the first. A row whose format gives no class is not listed.
    int FileInClass() const { return fileInClass_; }
    int FileOutClass() const { return fileOutClass_; }

    // The class of a format code: 1 SD (0..9), 0 HD (10..19), 2 analog RGB (20..29); none for
    // an empty value, a text that is no number, or a value outside or between those ranges.
    static bool formatClass(const QVariant &format, int &formatClass);

private:
    SavedFileSource &source_;
    SortList sortList_;
    int fileInClass_ = 0;
    int fileOutClass_ = 0;
};

} // namespace jvane
