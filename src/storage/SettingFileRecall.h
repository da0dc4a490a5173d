#pragma once

#include "common/AppError.h"
#include "data/Recordset.h"
#include "storage/FilePanel.h"
#include "storage/SavedRows.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace jvane {

class DataConnection;
class Dialogs;
class ErrorReporter;
class PageSwitch;
class WindowBusy;
struct PanelState;

// A setting file made the converter's settings: its row loaded into the mirror, the whole
// mirror pushed, the status panel naming it. Free of widgets.
class SettingFileRecall {
public:
    SettingFileRecall(PanelState &state, DataConnection &data, Dialogs &dialogs, ErrorReporter &errors,
                      WindowBusy &window, FileStatus showFileStatus, std::function<void()> push,
                      PageSwitch &pages);

    // The current row of RecallRecordset into the mirror, PanSide "out"; sends nothing and
    // leaves the row position alone. Column by column: a value that cannot be used takes its
    // column's default and is noted in the state's mended values for the push's one box (see
    // SettingsRecord::read), and so is a pan beyond the picture of its standard or a window value
    // outside what a window on the frame can be (see StoredGeometry). Reports its own error (no
    // current row: nothing changes); returns whether the row was applied.
    bool RecallSettings();

    // The recall of RecallName (the Open panel's name box when it holds one: then the row
    // `chosenRowid` that the list showed under it). The push runs whatever happened; the file
    // becomes the current one only when it was applied. Values the recall had to mend are shown
    // in one box by the end. Without a client the Main page is shown. Returns whether the file
    // was applied.
    bool cmdRecall_Click(const QString &txt201 = QString(), qint64 chosenRowid = -1);

    // The network client's recall of `name`, whatever the Open panel holds. Raises the error
    // that was shown when the file was not applied.
    void recallByName(const QString &name);

    // The first file in list order whose stored input totals lie within 10 of these and whose
    // output standard is `outFormat`: applied, made the current file and named in the status
    // panel; its name is returned. Nothing is pushed. No such file: nothing changes. Errors of
    // the read go to the caller.
    std::optional<QString> recallByRgbTotals(double totalH, double totalV, const QVariant &outFormat);

    const Recordset &RecallRecordset() const { return recordset_; }

private:
    PanelState &state_;
    SavedRows rows_;
    Dialogs &dialogs_;
    ErrorReporter &errors_;
    WindowBusy &window_;
    FileStatus showFileStatus_;
    // The whole mirror to the converter.
    std::function<void()> push_;
    PageSwitch &pages_;
    Recordset recordset_;
    std::optional<AppError> failure_;
};

} // namespace jvane
