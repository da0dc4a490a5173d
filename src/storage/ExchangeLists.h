#pragma once

#include "storage/FilePanel.h"

#include <QList>
#include <QStringList>

namespace jvane {

// The two lists of the selection wizard: the setting files that can be chosen (ListFullPreset)
// and the chosen ones (ListSelPreset), each with its own extended selection. Neither is sorted:
// a moved name always goes to the end of the list that takes it, and the order of the chosen
// list is the order in which the export and the import handle them.
class ExchangeLists {
public:
    enum Side { Full, Sel };

    struct Item {
        FileEntry entry;
        bool selected = false;
    };

    const QList<Item> &items(Side side) const { return lists_[side]; }
    QList<FileEntry> entries(Side side) const;
    QStringList names(Side side) const;
    int count(Side side) const { return int(lists_[side].size()); }

    void setEntries(Side side, const QList<FileEntry> &entries);
    void setSelected(Side side, int row, bool selected);
    // `row` becomes the one selected item of `side`.
    void selectOnly(Side side, int row);
    void clear();

    // ">" from Full, "<" from Sel: every selected item, in list order, to the end of the other
    // list; then the other list's first item is selected as well.
    void moveSelected(Side from);
    // ">>" and "<<": all of them, in order.
    void moveAll(Side from);

private:
    static Side other(Side side) { return side == Full ? Sel : Full; }
    void selectFirst(Side side);

    QList<Item> lists_[2];
};

} // namespace jvane
