/*
 * Calls a box, a picker and a loop, each broken across lines at the scope operator, the dot or the
 * arrow.
 */
#include "shell/SplitCalls.h"

namespace jvane {

void SplitCalls::warnAndPick(QWidget *parent, QEventLoop &loop)
{
    QMessageBox:: // caught
        warning(parent, title_, tr("The port is open"));
    path_ = QFileDialog
        ::getOpenFileName(parent, tr("Import")); // caught
    loop
        .exec(); // caught
    qApp-> // caught
        exec();
}

} // namespace jvane
