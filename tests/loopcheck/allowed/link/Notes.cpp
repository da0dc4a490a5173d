#include "link/Notes.h"

#include <QWidget>

namespace jvane {

// Never QCoreApplication::processEvents() here, nor loop.exec(): the Clock serves events.
/* A box is no QMessageBox::warning( either,
   nor QFileDialog::getOpenFileName(, dlg->exec() or #include <QMessageBox> */
void Notes::say()
{
    log(QStringLiteral("QMessageBox::warning(, loop.exec(), processEvents()")); // processEvents
    const char *url = "http://host/"; const int n = count(); // dlg.exec()
    const char *hash = "#include <QMenu>";
    const char quote = '"';
    const QString raw = QStringLiteral(R"(menu.exec(pos) "and" QThread::exec())");
}

} // namespace jvane
