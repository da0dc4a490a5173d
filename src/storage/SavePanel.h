#pragma once

#include "storage/FilePanel.h"
#include "storage/SavedRows.h"
#include "storage/SettingFileClash.h"

#include <functional>

namespace jvane {

class DataConnection;
class Dialogs;
class ErrorReporter;
class Recordset;
struct PanelState;

// The Save panel: List202, the name box txt202a, the tick box chk202 in Frame18, the password
// box txt202b and "&Save"; the save with its overwrite questions and password rules.
class SavePanel : public FilePanel {
    Q_OBJECT
public:
    static constexpr int MaxName = 50;
    static constexpr int MaxPassword = 30;

    // `refresh`: the panel listed again (the File page's Save button).
    SavePanel(PanelState &state, DataConnection &data, Dialogs &dialogs, ErrorReporter &errors,
              WindowBusy &window, FileStatus showFileStatus, std::function<void()> refresh);

    const QString &txt202a() const { return txt202a_; }
    const QString &txt202b() const { return txt202b_; }
    bool chk202() const { return chk202_; }
    bool Frame18Enabled() const { return Frame18Enabled_; }
    bool txt202bEnabled() const { return txt202bEnabled_; }
    bool cmdSaveEnabled() const { return cmdSaveEnabled_; }

    // The controls' own handlers, run by the operator and by code alike.
    void txt202a_Change(const QString &text);
    void txt202b_Change(const QString &text);
    void chk202_Click(bool ticked);
    void List202_Click(int index);
    void cmdSave_Click();

    // A listing's end: boxes emptied, the tick off, the current file shown selected, Save off.
    void fill(const FileListing &listing);

private:
    // Written: stored; Kept: nothing stored; Refused: waiting for the password; Relist: the
    // panel emptied and listed again.
    enum class Outcome { Written, Kept, Refused, Relist };
    Outcome save(const QString &name);
    Recordset clashingRows(const QString &name, SettingFileClash::Kind &clash);
    bool ask(const QString &text);
    void tell(const QString &text);
    void write(Recordset &row, const QString &name);
    void setTick(bool ticked);
    void clearPanel();

    PanelState &state_;
    DataConnection &data_;
    SavedRows rows_;
    Dialogs &dialogs_;
    ErrorReporter &errors_;
    FileStatus showFileStatus_;
    std::function<void()> refresh_;
    QString txt202a_;
    QString txt202b_;
    bool chk202_ = false;
    bool Frame18Enabled_ = false;
    bool txt202bEnabled_ = false;
    bool cmdSaveEnabled_ = false;
    // The entry the operator clicked in the list: saving under its name writes over that row.
    FileEntry chosen_;
};

} // namespace jvane
