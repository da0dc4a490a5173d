/*
 * Builds the members in declaration order, the exchange connection first, since the runs and the
 * wizard take it; the wizard lists files through a reference to `files`, which must outlive it.
 */
#include "storage/ExchangeFiles.h"

#include "link/PanelContext.h"
#include "storage/SettingFiles.h"

namespace jvane {

ExchangeFiles::ExchangeFiles(PanelContext &context, DataConnection &own, ErrorLog &log, SettingFiles &files)
    : exchange_(log, context.errors),
      export_(context.state, context.dialogs, context.errors, own, exchange_, context.clock),
      import_(context.state, context.dialogs, context.errors, own, exchange_, context.clock),
      wizard_(context, [&files] { return files.listedFiles(); }, exchange_, export_, import_)
{
    exchange_.setWaitServices(context.clock, &context.window);
}

} // namespace jvane
