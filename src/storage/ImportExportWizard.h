#pragma once

#include "storage/ExchangeLists.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace jvane {

class Dialogs;
class ErrorReporter;
class ExchangeDatabase;
class ExportRun;
class ImportRun;
class PageSwitch;
class WindowBusy;
struct PanelContext;

// The files the File page's Open panel lists (installed-module filter, list order).
using ExportListing = std::function<QList<FileEntry>()>;

// The "Database" tab of the Options page without its widgets: "Import" and "Export", the
// selection wizard (Frame 33) with its two lists and the six buttons, and what "Finish" hands
// to the export or the import.
class ImportExportWizard : public QObject {
    Q_OBJECT
public:
    // cmdSelPreset, by index.
    enum Button { Select = 0, SelectAll = 1, Finish = 2, Deselect = 3, Cancel = 4, DeselectAll = 5 };
    static inline const QStringList Captions{QStringLiteral(">"),      QStringLiteral(">>"),
                                             QStringLiteral("Finish"), QStringLiteral("<"),
                                             QStringLiteral("Cancel"), QStringLiteral("<<")};
    static inline const QString Filter = QStringLiteral("Binary Files (*.db);;All Files (*)");

    ImportExportWizard(PanelContext &context, ExportListing exportListing, ExchangeDatabase &exchange, ExportRun &exportRun,
                       ImportRun &importRun, QObject *parent = nullptr);

    int ExchangeMode() const { return exchangeMode_; }
    const QString &ImportFilePath() const { return importFilePath_; }
    bool isWizardShown() const { return wizardShown_; }
    ExchangeLists &lists() { return lists_; }
    const ExchangeLists &lists() const { return lists_; }

    // 0 "Import", 1 "Export".
    void cmdDatabase_Click(int index);
    void cmdSelPreset_Click(int index);
    // The same move as ">".
    void ListFullPreset_DblClick();
    // Every page switch hides the wizard; the lists and the mode stay.
    void hideWizard();

Q_SIGNALS:
    // The lists or their selection changed.
    void changed();
    // The wizard is shown or hidden.
    void wizardShown(bool shown);
    // The double-click hands the focus to the chosen list.
    void focusChosenList();
    // A box of the import is about this name of the chosen list, now its one selected item (the
    // only change to the lists: cheaper than changed() on a long list).
    void chosenRowAsked(int row);

private:
    void importClicked();
    void exportClicked();
    void chooseImportFile();
    void ListImportFile();
    void finish();
    void showWizard(bool shown);
    void refused(const QString &reason);
    void markAsked(int index);

    PanelContext &context_;
    ExportListing exportListing_;
    ExchangeDatabase &exchange_;
    ExportRun &export_;
    ImportRun &import_;
    ExchangeLists lists_;
    int exchangeMode_ = 0;
    QString importFilePath_;
    bool wizardShown_ = false;
};

} // namespace jvane
