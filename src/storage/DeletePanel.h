#pragma once

#include "storage/FilePanel.h"
#include "storage/SavedRows.h"

#include <functional>

namespace jvane {

class DataConnection;
class Dialogs;
class ErrorReporter;
struct PanelState;

// The Delete panel: List203, the read-only name box txt203a, the tick box chk203 that only shows
// whether the chosen file is protected, the password box txt203b and "&Delete".
class DeletePanel : public FilePanel {
    Q_OBJECT
public:
    // `refresh`: the panel listed again (the File page's Delete button).
    DeletePanel(PanelState &state, DataConnection &data, Dialogs &dialogs, ErrorReporter &errors,
                WindowBusy &window, std::function<void()> refresh);

    const QString &txt203a() const { return txt203a_; }
    const QString &txt203b() const { return txt203b_; }
    bool chk203() const { return chk203_; }
    bool txt203aEnabled() const { return txt203aEnabled_; }
    bool txt203bEnabled() const { return txt203bEnabled_; }
    bool cmdDeleteEnabled() const { return cmdDeleteEnabled_; }
    // The on-screen keyboard stands beside the panel while a protected file is chosen.
    bool keyboardShown() const { return keyboardShown_; }

    void List203_Click(int index);
    void txt203b_Change(const QString &text);
    void cmdDelete_Click();

    void fill(const FileListing &listing);

private:
    enum class Outcome { Deleted, Kept, Refused };
    Outcome remove();
    void tell(const QString &text);
    void setName(const QString &text);
    void setTick(bool ticked);

    PanelState &state_;
    DataConnection &data_;
    SavedRows rows_;
    Dialogs &dialogs_;
    ErrorReporter &errors_;
    std::function<void()> refresh_;
    QString txt203a_;
    QString txt203b_;
    FileEntry chosen_;
    bool chk203_ = false;
    bool txt203aEnabled_ = true;
    bool txt203bEnabled_ = false;
    bool cmdDeleteEnabled_ = false;
    bool keyboardShown_ = false;
};

} // namespace jvane
