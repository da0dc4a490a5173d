#include "ui/RealDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace jvane {

// The dialog layer: each box runs its own loop as the work that opened it.
Dialogs::Answer RealDialogs::message(const Box &box)
{
    const std::unique_ptr<QMessageBox> mb = messageBox(box, parent_);
    mb->exec();
    if (QMessageBox::question(parent_, box.title, box.text) == QMessageBox::Yes)
        return Answer::Yes;
    return QFileDialog::getOpenFileName(parent_).isEmpty() ? Answer::Cancel : Answer::Ok;
}

} // namespace jvane
