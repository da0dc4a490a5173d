#include "storage/ImportExportWizard.h"

#include "common/AppError.h"
#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "common/WindowBusy.h"
#include "link/NetworkHost.h"
#include "link/PanelContext.h"
#include "storage/ExchangeDatabase.h"
#include "storage/ExportRun.h"
#include "storage/ImportRun.h"

#include <QFileInfo>

namespace jvane {

ImportExportWizard::ImportExportWizard(PanelContext &context, ExportListing exportListing, ExchangeDatabase &exchange,
                                       ExportRun &exportRun, ImportRun &importRun, QObject *parent)
    : QObject(parent), context_(context), exportListing_(std::move(exportListing)), exchange_(exchange), export_(exportRun), import_(importRun)
{
    import_.setAsking([this](int index) { markAsked(index); });
}

void ImportExportWizard::markAsked(int index)
{
    // The operator reads the box against the list: the name it asks about is the one marked,
    // not the first name the moves left marked.
    lists_.selectOnly(ExchangeLists::Sel, index);
    Q_EMIT chosenRowAsked(index);
}

void ImportExportWizard::showWizard(bool shown)
{
    wizardShown_ = shown;
    Q_EMIT wizardShown(shown);
}

void ImportExportWizard::hideWizard()
{
    showWizard(false);
}

void ImportExportWizard::cmdDatabase_Click(int index)
{
    const WindowBusy::Hold busy(context_.window);
    guarded(
        [&] {
            if (index == 0)
                importClicked();
            else if (index == 1)
                exportClicked();
        },
        [this](const AppError &e) {
            // Cancel in the open dialog ends the import quietly.
            if (e.number() != errc::Cancelled)
                context_.errors.HandleError(e);
        });
}

void ImportExportWizard::importClicked()
{
    lists_.clear();
    exchangeMode_ = ExchangeDatabase::ImportMode;
    Q_EMIT changed();
    chooseImportFile();
    ListImportFile();
    Q_EMIT changed();
    showWizard(true);
}

void ImportExportWizard::chooseImportFile()
{
    Dialogs::FileRequest request;
    request.title = context_.state.ExeName + QStringLiteral(" Database Import");
    request.filter = Filter;
    // A path that does not exist is answered by the program's own box below.
    request.mustExist = false;
    for (;;) {
        importFilePath_ = context_.dialogs.openFile(request);
        if (QFileInfo(importFilePath_).isFile())
            return;
        context_.dialogs.message(importFilePath_ + QStringLiteral(" not found!"), QString(),
                              Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
}

void ImportExportWizard::refused(const QString &reason)
{
    context_.dialogs.message(importFilePath_ + QStringLiteral(" cannot be imported: ") + reason
                              + QLatin1Char('.'),
                          context_.state.ExeName.toUpper(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

void ImportExportWizard::ListImportFile()
{
    // One clear box for a file that is no exchange file; the wizard then shows no names.
    if (const QString problem = ExchangeDatabase::fileProblem(importFilePath_); !problem.isEmpty()) {
        refused(problem);
        return;
    }
    if (!exchange_.OpenExchangeConnection(ExchangeDatabase::ImportMode, importFilePath_))
        return;
    guarded(
        [&] {
            if (const QString problem = exchange_.tableProblem(); !problem.isEmpty()) {
                refused(problem);
                return;
            }
            lists_.setEntries(ExchangeLists::Full, exchange_.listSettingFiles());
        },
        [this](const AppError &e) { refused(QStringLiteral("it cannot be read (") + e.description() + ')'); });
}

void ImportExportWizard::exportClicked()
{
    exchangeMode_ = ExchangeDatabase::ExportMode;
    lists_.clear();
    lists_.setEntries(ExchangeLists::Full, exportListing_());
    Q_EMIT changed();
    showWizard(true);
}

void ImportExportWizard::cmdSelPreset_Click(int index)
{
    const WindowBusy::Hold busy(context_.window);
    guarded(
        [&] {
            switch (index) {
            case Select:
                lists_.moveSelected(ExchangeLists::Full);
                break;
            case SelectAll:
                lists_.moveAll(ExchangeLists::Full);
                break;
            case Deselect:
                lists_.moveSelected(ExchangeLists::Sel);
                break;
            case DeselectAll:
                lists_.moveAll(ExchangeLists::Sel);
                break;
            case Cancel:
                lists_.clear();
                hideWizard();
                context_.pages.cmdMain_Click(2);
                break;
            case Finish:
                finish();
                break;
            default:
                break;
            }
            Q_EMIT changed();
        },
        [this](const AppError &e) { context_.errors.HandleError(e); });
}

void ImportExportWizard::finish()
{
    // Rows read or written refuse the operator's input, also what came behind Finish.
    const WindowBusy::LongHold busy(context_.window);
    const QList<FileEntry> chosen = lists_.entries(ExchangeLists::Sel);
    if (!chosen.isEmpty()) {
        // A failure that stopped the export or the import (the database held beyond the wait
        // among others) leaves the wizard as it is, the chosen names with it, for another try.
        const bool ranToItsEnd = exchangeMode_ == ExchangeDatabase::ExportMode
                                     ? export_.run(chosen)
                                     : import_.ImportPresets(importFilePath_, chosen);
        if (!ranToItsEnd)
            return;
    }
    hideWizard();
    context_.pages.cmdMain_Click(2);
}

void ImportExportWizard::ListFullPreset_DblClick()
{
    const WindowBusy::Hold busy(context_.window);
    guarded(
        [&] {
            lists_.moveSelected(ExchangeLists::Full);
            Q_EMIT changed();
            Q_EMIT focusChosenList();
        },
        [this](const AppError &e) { context_.errors.HandleError(e); });
}

} // namespace jvane
