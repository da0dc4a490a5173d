/*
 * Keeps each wizard list as items with a selected flag; a move appends copies with the flag
 * cleared to the other list and keeps the source's remaining order.
 */
#include "storage/ExchangeLists.h"

namespace jvane {

QList<FileEntry> ExchangeLists::entries(Side side) const
{
    QList<FileEntry> result;
    result.reserve(lists_[side].size());
    for (const Item &item : lists_[side])
        result += item.entry;
    return result;
}

QStringList ExchangeLists::names(Side side) const
{
    QStringList result;
    result.reserve(lists_[side].size());
    for (const Item &item : lists_[side])
        result += item.entry.name;
    return result;
}

void ExchangeLists::setEntries(Side side, const QList<FileEntry> &entries)
{
    lists_[side].clear();
    lists_[side].reserve(entries.size());
    for (const FileEntry &e : entries)
        lists_[side].append(Item{e, false});
}

void ExchangeLists::setSelected(Side side, int row, bool selected)
{
    // A row outside the list is ignored.
    if (row >= 0 && row < lists_[side].size())
        lists_[side][row].selected = selected;
}

void ExchangeLists::selectOnly(Side side, int row)
{
    // A row outside the list, such as -1, leaves nothing selected.
    for (int i = 0; i < lists_[side].size(); ++i)
        lists_[side][i].selected = i == row;
}

void ExchangeLists::clear()
{
    lists_[Full].clear();
    lists_[Sel].clear();
}

void ExchangeLists::selectFirst(Side side)
{
    if (!lists_[side].isEmpty())
        lists_[side].first().selected = true;
}

void ExchangeLists::moveSelected(Side from)
{
    QList<Item> &source = lists_[from];
    QList<Item> &target = lists_[other(from)];
    // An empty source returns early, so nothing gets selected in the other list; a source with
    // nothing selected still selects the other list's first item.
    if (source.isEmpty())
        return;
    QList<Item> kept;
    kept.reserve(source.size());
    // Example: with Full holding A, B*, C* (starred items selected) and Sel holding D, moving from
    // Full leaves Full as A and makes Sel D, B, C with D selected.
    for (const Item &item : std::as_const(source)) {
        if (item.selected)
            target.append(Item{item.entry, false});
        else
            kept.append(item);
    }
    source = std::move(kept);
    selectFirst(other(from));
}

void ExchangeLists::moveAll(Side from)
{
    QList<Item> &source = lists_[from];
    if (source.isEmpty())
        return;
    for (const Item &item : std::as_const(source))
        lists_[other(from)].append(Item{item.entry, false});
    source.clear();
    selectFirst(other(from));
}

} // namespace jvane
