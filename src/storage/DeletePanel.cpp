/*
 * Drives the delete panel. A click on a listed entry reads its row again and fills the read-only
 * name box. It ticks the protection box, which enables the password box and shows the keyboard
 * only for a protected file. Delete runs remove() under a busy hold, which checks a protected
 * file's typed password, deletes and saves the row, empties the panel and leaves the refresh
 * callback to list the files anew. fill() resets every field and, with ListRefreshing set, only
 * marks the listing's current entry selected.
 */
#include "storage/DeletePanel.h"

#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "data/DataErrors.h"
#include "storage/SettingFileClash.h"
#include "storage/FilePassword.h"
#include "common/WindowBusy.h"

namespace jvane {

namespace {

// Protection is whatever SettingFileClash::protection makes of the password_protect value; only
// the result 1 counts.
bool isProtected(const Recordset &row)
{
    return SettingFileClash::protection(row.value(QStringLiteral("password_protect"))) == 1;
}

AppError fileGone(const QString &name)
{
    return {dataerr::NoCurrentRecord, QStringLiteral("There is no setting file named \"%1\" any more.").arg(name),
            QStringLiteral("cmdDelete_Click")};
}

} // namespace

DeletePanel::DeletePanel(PanelState &state, DataConnection &data, Dialogs &dialogs, ErrorReporter &errors,
                         WindowBusy &window, std::function<void()> refresh)
    : FilePanel(window), state_(state), data_(data), rows_(data), dialogs_(dialogs), errors_(errors),
      refresh_(std::move(refresh))
{
}

void DeletePanel::setName(const QString &text)
{
    // An unchanged text returns before changed() is emitted.
    if (text == txt203a_)
        return;
    txt203a_ = text;
    cmdDeleteEnabled_ = !txt203a_.isEmpty();
    Q_EMIT changed();
}

void DeletePanel::txt203b_Change(const QString &text)
{
    if (text == txt203b_)
        return;
    txt203b_ = text;
    // cmdDeleteEnabled_ is written here and in setName; whichever of the two ran last decides it.
    cmdDeleteEnabled_ = !txt203b_.isEmpty();
    Q_EMIT changed();
    if (txt203b_.isEmpty())
        focusIfEnabled(PanelFocus::Password);
}

void DeletePanel::setTick(bool ticked)
{
    if (ticked == chk203_)
        return;
    chk203_ = ticked;
    // Unticking empties the password before its box is disabled, so no typed text stays in a box
    // that can no longer be reached.
    if (!ticked) {
        txt203b_Change(QString());
        txt203bEnabled_ = false;
    } else {
        txt203bEnabled_ = true;
        keyboardShown_ = true;
        focusIfEnabled(PanelFocus::Password);
    }
    Q_EMIT changed();
}

void DeletePanel::List203_Click(int index)
{
    const FileEntry *e = entry(index);
    if (!e)
        return;
    selected_ = index;
    Q_EMIT changed();
    // Inside fill() the entry is only selected: the row is not read, and chosen_ and the name box
    // stay as fill() left them.
    if (ListRefreshing)
        return;
    Recordset row;
    try {
        // The row is read again, so an entry whose row is gone is reported through fileGone rather
        // than chosen.
        row = rows_.listed(e->rowid, e->name);
        if (!row.hasCurrentRow())
            throw fileGone(e->name);
    } catch (const AppError &err) {
        // The file chosen before, if any, stays chosen.
        errors_.HandleError(err);
        return;
    }
    chosen_ = *e;
    setName(e->name);
    const bool protect = isProtected(row);
    setTick(protect);
    if (!protect) {
        txt203b_Change(QString());
        keyboardShown_ = false;
        Q_EMIT changed();
        focusIfEnabled(PanelFocus::Button);
    } else {
        keyboardShown_ = true;
        Q_EMIT changed();
        focusIfEnabled(PanelFocus::Password);
    }
}

void DeletePanel::fill(const FileListing &listing)
{
    entries_ = listing.entries;
    selected_ = -1;
    Q_EMIT listed();
    setName(QString());
    txt203b_Change(QString());
    setTick(false);
    chosen_ = FileEntry();
    keyboardShown_ = false;
    if (listing.current >= 0) {
        ListRefreshing = true;
        List203_Click(listing.current);
        ListRefreshing = false;
    }
    // Once a listing has found nothing, the name box stays off.
    if (entries_.isEmpty())
        txt203aEnabled_ = false;
    Q_EMIT changed();
}

void DeletePanel::tell(const QString &text)
{
    dialogs_.message(text, state_.ExeName.toUpper(), Dialogs::Buttons::Ok);
}

void DeletePanel::cmdDelete_Click()
{
    WindowBusy::Hold busy(window_);
    // Kept by default: an empty name or a raised error neither refreshes the list nor moves the
    // focus.
    Outcome outcome = Outcome::Kept;
    // Nothing chosen (also on the keyboard's Enter, whatever the button shows): nothing goes.
    if (!txt203a_.isEmpty()) {
        try {
            outcome = remove();
        } catch (const AppError &e) {
            errors_.HandleError(notDoneBecause(e, settingFileNotDone(txt203a_, QStringLiteral("deleted"))));
        }
    }
    // A typed password never outlives the delete it was typed for.
    txt203b_Change(QString());
    busy.release();
    if (outcome == Outcome::Deleted)
        refresh_();
    else if (outcome == Outcome::Refused)
        requestFocus(PanelFocus::Password);
}

DeletePanel::Outcome DeletePanel::remove()
{
    // Read again at the moment of deleting, since the row may have gone after it was chosen.
    Recordset row = rows_.listed(chosen_.rowid, chosen_.name);
    if (!row.hasCurrentRow())
        throw fileGone(chosen_.name);
    if (isProtected(row)) {
        const QVariant stored = row.value(QStringLiteral("Password"));
        // A protected row with a null Password is not checked against the typed text at all; the
        // file is kept and the focus stays where it is.
        if (stored.isNull()) {
            tell(QStringLiteral("This file is password protected, but it has no stored password: it cannot be "
                                "deleted."));
            return Outcome::Kept;
        }
        if (!FilePassword::matches(txt203b_, row, data_)) {
            tell(QStringLiteral("Password does not match! Please retry."));
            // Refused makes cmdDelete_Click empty the password box and ask for its focus again.
            return Outcome::Refused;
        }
        setTick(false);
    }
    row.Delete();
    data_.SaveRecordset(row);
    // The panel is emptied, list included, since the listed entries no longer match the table;
    // refresh_ in cmdDelete_Click lists them again.
    setName(QString());
    txt203b_Change(QString());
    setTick(false);
    chosen_ = FileEntry();
    entries_.clear();
    selected_ = -1;
    Q_EMIT listed();
    Q_EMIT changed();
    return Outcome::Deleted;
}

} // namespace jvane
