/*
 * Shows each static QMessageBox kind in turn and reports whether the final exit question was
 * answered Yes.
 */
#include "shell/ExitQuestion.h"

namespace jvane {

bool ExitQuestion::ask(QWidget *parent)
{
    QMessageBox::warning(parent, title_, tr("The port is open")); // caught
    QMessageBox::information(parent, title_, tr("Settings saved")); // caught
    QMessageBox::critical(parent, title_, tr("Communication problem")); // caught
    QMessageBox::about(parent, title_, tr("Version")); // caught
    QMessageBox::aboutQt(parent); // caught
    // Any answer but Yes returns false.
    return QMessageBox::question(parent, title_, tr("Exit?")) == QMessageBox::Yes; // caught
}

} // namespace jvane
