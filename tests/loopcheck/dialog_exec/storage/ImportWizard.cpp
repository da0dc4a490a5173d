#include "storage/ImportWizard.h"

namespace jvane {

int ImportWizard::exec() // caught
{
    prepare();
    return QDialog::exec(); // caught
}

void ImportWizard::askModally()
{
    exec(); // caught
}

void ImportWizard::askFor(QDialog &names, QDialog *columns, ImportExportWizard &wizard)
{
    if (names.exec() != QDialog::Accepted) // caught
        return;
    columns->exec(); // caught
    wizard.exec(); // caught
    // A dialog opened and answered through its signals is no loop of its own.
    wizard.open();
}

} // namespace jvane
