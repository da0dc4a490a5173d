#include "storage/SettingFiles.h"

#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "data/DataErrors.h"
#include "link/PanelContext.h"
#include "common/WindowBusy.h"

namespace jvane {

SettingFiles::SettingFiles(PanelContext &context, DataConnection &data, std::function<void()> push,
                           const FileStatus &showFileStatus)
    : state_(context.state), data_(data), errors_(context.errors), window_(context.window), files_(data),
      list_(files_),
      recall_(context.state, data, context.dialogs, context.errors, context.window, showFileStatus, std::move(push),
              context.pages),
      open_(context.window, recall_),
      save_(context.state, data, context.dialogs, context.errors, context.window, showFileStatus,
            [this] { cmdFile_Click(1); }),
      delete_(context.state, data, context.dialogs, context.errors, context.window, [this] { cmdFile_Click(2); })
{
}

FileListing SettingFiles::listing()
{
    // One cause, one box: a database that could not be opened was reported when that was found
    // (at start-up, or by the listing before); while it stays so, the lists stand empty.
    const bool knownUnopenable = data_.connection().openFailed();
    FileListing result;
    try {
        const std::optional<int> config =
            state_.ModuleConfigKnown ? std::optional<int>(state_.ModuleConfig) : std::nullopt;
        list_.list(config, [&](const SavedFileRow &row) {
            const FileEntry e{SavedFileList::listedName(row), row.rowid};
            // No current file ("" at start) is no name to find: a row without a name is listed
            // as an empty entry, never shown as the current file.
            if (result.current < 0 && !state_.CurrentFileName.isEmpty() && e.name == state_.CurrentFileName)
                result.current = int(result.entries.size());
            result.entries += e;
        });
    } catch (const AppError &) {
        if (knownUnopenable && data_.connection().openFailed())
            return FileListing{};
        throw;
    }
    return result;
}

QList<FileEntry> SettingFiles::listedFiles()
{
    return listing().entries;
}

void SettingFiles::cmdFile_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    if (index > 2)
        Q_EMIT panelListed(index);
    else
        list(index);
}

std::optional<AppError> SettingFiles::list(int index)
{
    WindowBusy::Hold busy(window_);
    FileListing found;
    std::optional<AppError> failed;
    try {
        found = listing();
    } catch (const AppError &e) {
        failed = e;
    }
    // A listing that failed leaves the panel as one that found nothing, not the page half-built
    // behind the box; the operator goes on from there once the database is free.
    switch (index) {
    case 0:
        open_.fill(found);
        break;
    case 1:
        save_.fill(found);
        break;
    default:
        delete_.fill(found);
        break;
    }
    Q_EMIT panelListed(index);
    busy.release();
    if (failed) {
        const AppError told = notDoneBecause(*failed, QStringLiteral("The setting files could not be listed"));
        errors_.HandleError(told);
        return told;
    }
    // The focus goes where the operator works next, once the window takes input again; the
    // Open list leaves it alone while a client is served.
    if (index == 0 && !state_.NetworkModeActive)
        open_.requestFocus(PanelFocus::List);
    else if (index == 1)
        save_.requestFocus(PanelFocus::Name);
    else if (index == 2)
        delete_.requestFocus(PanelFocus::List);
    return std::nullopt;
}

QStringList SettingFiles::listedPresets()
{
    if (const std::optional<AppError> failed = list(0))
        throw *failed;
    QStringList names;
    for (const FileEntry &e : open_.entries())
        names += e.name;
    return names;
}

} // namespace jvane
