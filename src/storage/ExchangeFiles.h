#pragma once

#include "storage/ExchangeDatabase.h"
#include "storage/ExportRun.h"
#include "storage/ImportExportWizard.h"
#include "storage/ImportRun.h"

namespace jvane {

class SettingFiles;

// The exchange of setting files between installations as the main window holds it: the
// exchange connection, the export, the import and the "Database" tab's wizard, wired once.
class ExchangeFiles {
public:
    // `files`: the File page's setting files, whose Open listing the export offers.
    // A long export or import serves the window through the context's clock; an exchange file
    // another program holds is waited for on it, with the window held, as the preset database is.
    ExchangeFiles(PanelContext &context, DataConnection &own, ErrorLog &log, SettingFiles &files);

    ImportExportWizard &wizard() { return wizard_; }
    ExchangeDatabase &exchange() { return exchange_; }

private:
    ExchangeDatabase exchange_;
    ExportRun export_;
    ImportRun import_;
    ImportExportWizard wizard_;
};

} // namespace jvane
