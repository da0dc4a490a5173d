/*
 * Shows export progress in one dialog on the stack and one on the heap.
 */
#include "storage/ExportProgress.h"

namespace jvane {

void ExportProgress::run(int rows)
{
    QProgressDialog progress(tr("Exporting"), tr("Cancel"), 0, rows, parent_); // caught
    progress.setWindowModality(Qt::WindowModal);
    // setValue on a modal progress dialog serves pending events.
    for (int row = 0; row < rows; ++row)
        progress.setValue(row);
    auto *bar = new QProgressDialog(parent_); // caught
    bar->show();
}

} // namespace jvane
