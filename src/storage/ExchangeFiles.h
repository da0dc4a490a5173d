#pragma once

#include "storage/ExchangeDatabase.h"
#include "storage/ExportRun.h"
#include "storage/ImportExportWizard.h"
#include "storage/ImportRun.h"

namespace jvane {

class SavedFileList;

// The exchange of setting files between installations as the main window holds it: the
// exchange connection, the export, the import and the "Database" tab's wizard, wired once.
class ExchangeFiles {
public:
    // `listing`: the File page's Open listing, whose files the export offers.
    ExchangeFiles(const ImportExportHost &host, DataConnection &own, ErrorLog &log, SavedFileList &listing);

    ImportExportWizard &wizard() { return wizard_; }
    ExchangeDatabase &exchange() { return exchange_; }

private:
    ExchangeDatabase exchange_;
    ExportRun export_;
    ImportRun import_;
    ImportExportWizard wizard_;
};

} // namespace jvane
