#include "storage/ExchangeFiles.h"

#include "common/PanelState.h"
#include "storage/SavedFileList.h"

namespace jvane {

namespace {

ImportExportHost withListing(ImportExportHost host, SavedFileList &listing)
{
    const PanelState &state = host.state;
    host.exportListing = [&listing, &state] {
        QList<FileEntry> entries;
        listing.list(state.ModuleConfig, [&entries](const SavedFileRow &row) {
            entries += FileEntry{SavedFileList::listedName(row), row.rowid};
        });
        return entries;
    };
    return host;
}

} // namespace

ExchangeFiles::ExchangeFiles(const ImportExportHost &host, DataConnection &own, ErrorLog &log,
                             SavedFileList &listing)
    : exchange_(log, host.errors),
      export_(host.state, host.dialogs, host.errors, own, exchange_),
      import_(host.state, host.dialogs, host.errors, own, exchange_),
      wizard_(withListing(host, listing), exchange_, export_, import_)
{
}

} // namespace jvane
