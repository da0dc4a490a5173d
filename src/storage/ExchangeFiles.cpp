#include "storage/ExchangeFiles.h"

#include "storage/SettingFiles.h"

namespace jvane {

namespace {

ImportExportHost withListing(ImportExportHost host, SettingFiles &files)
{
    host.exportListing = [&files] { return files.listedFiles(); };
    return host;
}

} // namespace

ExchangeFiles::ExchangeFiles(const ImportExportHost &host, DataConnection &own, ErrorLog &log,
                             SettingFiles &files, Clock &clock)
    : exchange_(log, host.errors),
      export_(host.state, host.dialogs, host.errors, own, exchange_, clock),
      import_(host.state, host.dialogs, host.errors, own, exchange_, clock),
      wizard_(withListing(host, files), exchange_, export_, import_)
{
}

} // namespace jvane
