#pragma once

#include "link/NetworkHost.h"
#include "storage/DeletePanel.h"
#include "storage/OpenPanel.h"
#include "storage/SavePanel.h"
#include "storage/SavedFileList.h"
#include "storage/SettingFileRecall.h"

#include <QObject>
#include <QVariant>

#include <optional>

namespace jvane {

class DataConnection;
class Dialogs;
class ErrorReporter;
class WindowBusy;
struct PanelContext;
struct PanelState;

// The operator's setting files as the rest of the program reaches them: the three File page
// listings, the recall (also for the network client and the converter reset), the save and the
// delete. Free of widgets; the File page mirrors the panels.
class SettingFiles : public QObject, public PresetListing, public PresetRecall {
    Q_OBJECT
public:
    // `showFileStatus` names the file just recalled or saved in the status panel.
    SettingFiles(PanelContext &context, DataConnection &data, std::function<void()> push, const FileStatus &showFileStatus);

    // The File page's buttons: 0 Open, 1 Save and 2 Delete list the setting files that suit the
    // installed modules (every file while the modules are not known) into their panel; every
    // index ends with panelListed(index). A listing that failed shows its panel empty, then the
    // box that says the files could not be listed and why.
    void cmdFile_Click(int index);

    bool RecallSettings() { return recall_.RecallSettings(); }
    void cmdRecall_Click() { open_.cmdRecall_Click(); }
    // The converter reset's search for a file saved for the RGB source now present.
    std::optional<QString> recallByRgbTotals(double totalH, double totalV, const QVariant &outFormat)
    {
        return recall_.recallByRgbTotals(totalH, totalV, outFormat);
    }

    // Network control: the Open listing, its names handed over in list order; a listing that
    // failed raises the error its box named.
    QStringList listedPresets() override;
    // Network control: the client's name recalled; a file that could not be recalled is an error.
    void recallSettingFile(const QString &name) override { recall_.recallByName(name); }

    // The listed files without touching any panel (the export page offers them). Errors go to
    // the caller, except that a database whose open has failed before and fails again lists
    // nothing: its box has been shown, and the lists of every panel must not show it again.
    QList<FileEntry> listedFiles();

    OpenPanel &openPanel() { return open_; }
    SavePanel &savePanel() { return save_; }
    DeletePanel &deletePanel() { return delete_; }

Q_SIGNALS:
    void panelListed(int index);

private:
    FileListing listing();
    // The failure, once its box has been shown.
    std::optional<AppError> list(int index);

    PanelState &state_;
    DataConnection &data_;
    ErrorReporter &errors_;
    WindowBusy &window_;
    DatabaseSavedFiles files_;
    SavedFileList list_;
    SettingFileRecall recall_;
    OpenPanel open_;
    SavePanel save_;
    DeletePanel delete_;
};

} // namespace jvane
