#pragma once

#include "ui/Page.h"

#include <QWidget>

#include <memory>

class QGroupBox;
class QListWidget;

namespace jvane {

class ButtonArray;
class ErrorReporter;
class ImportExportWizard;

// The "Database" tab of the Options page: Frame 32 with "Import" and "Export", and the selection
// wizard Frame 33 with ListFullPreset, ListSelPreset and the six cmdSelPreset buttons. A thin
// view: every click goes to the wizard, and the lists and the frame follow its changed().
class ImportExportPage : public QWidget, public Page {
    Q_OBJECT
public:
    ImportExportPage(ImportExportWizard &wizard, ErrorReporter &errors, QWidget *parent = nullptr);
    ~ImportExportPage() override;

    QWidget *widget() override { return this; }

    QGroupBox *Frame33() const { return frame33_; }
    QListWidget *ListFullPreset() const { return full_; }
    QListWidget *ListSelPreset() const { return sel_; }
    ButtonArray &cmdDatabase() const { return *cmdDatabase_; }
    ButtonArray &cmdSelPreset() const { return *cmdSelPreset_; }

    // A name as the lists show it: very long names are shortened.
    static QString shownText(const QString &name);

private:
    void refresh();
    // The name an import box asks about becomes the chosen list's one selected item.
    void markAsked(int row);
    void takeSelection(QListWidget *list, int side);

    ImportExportWizard &wizard_;
    QGroupBox *frame33_ = nullptr;
    QListWidget *full_ = nullptr;
    QListWidget *sel_ = nullptr;
    std::unique_ptr<ButtonArray> cmdDatabase_;
    std::unique_ptr<ButtonArray> cmdSelPreset_;
    bool refreshing_ = false;
};

} // namespace jvane
