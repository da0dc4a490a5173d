#include "shell/ScreenshotDialogs.h"

#include "ui/RealDialogs.h"

#include <QDialog>
#include <QMessageBox>

namespace jvane {

// Boxes built by the dialog layer, shown and grabbed, never run.
Dialogs::Answer ScreenshotDialogs::message(const Box &box)
{
    const std::unique_ptr<QMessageBox> mb = RealDialogs::messageBox(box, parent_.get());
    mb->show();
    mb->grab().save(folder_ + QStringLiteral("/box.png"));
    return Answer::Ok;
}

} // namespace jvane
