#include "storage/SavePanel.h"

#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "common/TrimSpaces.h"
#include "data/DataConnection.h"
#include "data/DataErrors.h"
#include "storage/FilePassword.h"
#include "storage/SettingFileClash.h"
#include "storage/SettingsRecord.h"
#include "common/WindowBusy.h"

namespace jvane {

namespace {

const QString kSource = QStringLiteral("WriteSettingsRecord");

// Why a name cannot be a setting file's; empty when it can. The client's list separates names
// by U+2021, and control characters cannot be shown or typed back.
QString nameRefusal(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Please enter a name for the setting file.");
    if (name.size() > SavePanel::MaxName)
        return QStringLiteral("The name of a setting file can have at most %1 characters.").arg(SavePanel::MaxName);
    for (const QChar c : name) {
        if (c == QChar(0x2021) || c.category() == QChar::Other_Control)
            return QStringLiteral("The name of a setting file cannot hold the character \u2021 or control characters.");
    }
    return QString();
}

} // namespace

SavePanel::SavePanel(PanelState &state, DataConnection &data, Dialogs &dialogs, ErrorReporter &errors,
                     WindowBusy &window, FileStatus showFileStatus, std::function<void()> refresh)
    : FilePanel(window), state_(state), data_(data), rows_(data), dialogs_(dialogs), errors_(errors),
      showFileStatus_(std::move(showFileStatus)), refresh_(std::move(refresh))
{
}

void SavePanel::txt202a_Change(const QString &text)
{
    if (text == txt202a_)
        return;
    txt202a_ = text;
    cmdSaveEnabled_ = Frame18Enabled_ = !txt202a_.isEmpty();
    Q_EMIT changed();
}

void SavePanel::txt202b_Change(const QString &text)
{
    if (text == txt202b_)
        return;
    txt202b_ = text;
    cmdSaveEnabled_ = !txt202b_.isEmpty();
    Q_EMIT changed();
    if (txt202b_.isEmpty())
        focusIfEnabled(PanelFocus::Password);
}

void SavePanel::chk202_Click(bool ticked)
{
    if (ticked != chk202_)
        setTick(ticked);
}

void SavePanel::setTick(bool ticked)
{
    chk202_ = ticked;
    if (!ticked) {
        txt202b_Change(QString());
        txt202bEnabled_ = false;
        cmdSaveEnabled_ = !txt202a_.isEmpty();
        Q_EMIT changed();
        return;
    }
    cmdSaveEnabled_ = !txt202b_.isEmpty();
    txt202bEnabled_ = true;
    Q_EMIT changed();
    focusIfEnabled(PanelFocus::Password);
}

void SavePanel::List202_Click(int index)
{
    const FileEntry *e = entry(index);
    if (!e)
        return;
    selected_ = index;
    Q_EMIT changed();
    if (ListRefreshing)
        return;
    chosen_ = *e;
    txt202a_Change(e->name);
    focusIfEnabled(PanelFocus::Name);
}

void SavePanel::clearPanel()
{
    chosen_ = FileEntry();
    txt202a_Change(QString());
    txt202b_Change(QString());
    chk202_Click(false);
}

void SavePanel::fill(const FileListing &listing)
{
    clearPanel();
    entries_ = listing.entries;
    selected_ = -1;
    Q_EMIT listed();
    if (listing.current >= 0) {
        ListRefreshing = true;
        List202_Click(listing.current);
        ListRefreshing = false;
    }
    cmdSaveEnabled_ = false;
    Q_EMIT changed();
}

bool SavePanel::ask(const QString &text)
{
    return dialogs_.message(text, state_.ExeName.toUpper(), Dialogs::Buttons::OkCancel) == Dialogs::Answer::Ok;
}

void SavePanel::tell(const QString &text)
{
    dialogs_.message(text, state_.ExeName.toUpper(), Dialogs::Buttons::Ok);
}

void SavePanel::write(Recordset &row, const QString &name)
{
    // Every value first, so that one that cannot be stored leaves the row as it was; the row
    // then reaches the file whole, in one transaction, or not at all.
    const auto settings = SettingsRecord::columnValues(state_.mirror, kSource);
    const int version = SettingsRecord::int16Column(state_.ModuleConfig, QStringLiteral("Jvane_version"), kSource);
    const int id = SettingsRecord::int16Column(state_.DeviceModel, QStringLiteral("ID"), kSource);
    const QVariant password = txt202b_.isEmpty() ? QVariant() : QVariant(SettingsRecord::hashPassword(txt202b_));
    row.setValue(QStringLiteral("Jvane_version"), version);
    row.setValue(QStringLiteral("Name"), name);
    row.setValue(QStringLiteral("password_protect"), chk202_ ? 1 : 0);
    row.setValue(QStringLiteral("Password"), password);
    row.setValue(QStringLiteral("ID"), id);
    for (const auto &[column, value] : settings)
        row.setValue(column, value);
    data_.SaveRecordset(row);
}

void SavePanel::cmdSave_Click()
{
    WindowBusy::Hold busy(window_);
    QString name = txt202a_;
    TrimSpaces(name);
    Outcome outcome = Outcome::Kept;
    if (const QString refusal = nameRefusal(name); !refusal.isEmpty()) {
        tell(refusal);
    } else {
        state_.CurrentFileName = name;
        try {
            outcome = save(name);
        } catch (const AppError &e) {
            errors_.HandleError(notDoneBecause(e, settingFileNotDone(name, QStringLiteral("saved"))));
        }
    }
    // Only a password that did not match is taken back; an answered Cancel or a refusal leaves
    // the panel as the operator filled it, ready to save again.
    if (outcome == Outcome::Refused)
        txt202b_Change(QString());
    busy.release();
    switch (outcome) {
    case Outcome::Written:
        showFileStatus_(name);
        refresh_();
        break;
    case Outcome::Relist:
        clearPanel();
        refresh_();
        break;
    case Outcome::Refused:
        requestFocus(PanelFocus::Password);
        break;
    case Outcome::Kept:
        break;
    }
}

Recordset SavePanel::clashingRows(const QString &name, SettingFileClash::Kind &clash)
{
    // Saving under the name of the entry clicked in the list decides by that row, so that of two
    // files of one name the chosen one is written over; a name typed or changed, or a chosen
    // row that decides nothing (gone, unknown protection), is decided by all rows of the name.
    if (chosen_.rowid >= 0 && chosen_.name == name) {
        Recordset chosen = rows_.listed(chosen_.rowid, name);
        clash = SettingFileClash::find(chosen, name);
        if (clash != SettingFileClash::Kind::None)
            return chosen;
    }
    Recordset rows = rows_.named(name);
    clash = SettingFileClash::find(rows, name);
    return rows;
}

SavePanel::Outcome SavePanel::save(const QString &name)
{
    using Clash = SettingFileClash::Kind;
    Clash clash = Clash::None;
    Recordset rows = clashingRows(name, clash);
    switch (clash) {
    case Clash::None: {
        Recordset added = rows_.none();
        added.AddNew();
        write(added, name);
        return Outcome::Written;
    }
    case Clash::Unprotected:
        if (!ask(SettingFileClash::nameExistsText()))
            return Outcome::Kept;
        write(rows, name);
        return Outcome::Written;
    case Clash::ProtectedWithoutPassword:
        tell(SettingFileClash::noStoredPasswordText());
        return Outcome::Kept;
    case Clash::Protected:
        break;
    }
    if (!chk202_) {
        if (!ask(SettingFileClash::protectedText()))
            return Outcome::Relist;
        setTick(true);
        Frame18Enabled_ = true;
        cmdSaveEnabled_ = false;
        Q_EMIT changed();
        return Outcome::Refused;
    }
    if (!FilePassword::matches(txt202b_, rows, data_)) {
        tell(QStringLiteral("Password does not match!"));
        return Outcome::Refused;
    }
    if (!ask(QStringLiteral("Are you sure you want to write over the existing file?")))
        return Outcome::Kept;
    write(rows, name);
    return Outcome::Written;
}

} // namespace jvane
