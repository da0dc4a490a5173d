/*
 * A list click keeps the row's index and rowid and shows its name; Recall is on only while that
 * name is not empty, and it passes both name and rowid on.
 */
#include "storage/OpenPanel.h"

#include "storage/SettingFileRecall.h"

namespace jvane {

void OpenPanel::setTxt201(const QString &text)
{
    txt201_ = text;
    cmdRecallEnabled_ = !txt201_.isEmpty();
}

void OpenPanel::List201_Click(int index)
{
    const FileEntry *e = entry(index);
    if (!e)
        return;
    selected_ = index;
    chosen_ = e->rowid;
    setTxt201(e->name);
    Q_EMIT changed();
}

void OpenPanel::cmdRecall_Click()
{
    recall_.cmdRecall_Click(txt201_, chosen_);
}

void OpenPanel::fill(const FileListing &listing)
{
    entries_ = listing.entries;
    selected_ = -1;
    Q_EMIT listed();
    if (listing.current >= 0)
        List201_Click(listing.current);
    // The click above leaves the current file shown selected, but the name box and the chosen
    // rowid are then emptied.
    setTxt201(QString());
    chosen_ = -1;
    Q_EMIT changed();
}

} // namespace jvane
