#pragma once

#include "common/Dialogs.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace jvane {

// QMessageBox and QFileDialog, parented to the active window.
class RealDialogs : public Dialogs {
public:
    using Dialogs::message;
    Answer message(const Box &box) override;
    // The message box as it is shown: its title, text, buttons and icon.
    static std::unique_ptr<QMessageBox> messageBox(const Box &box, QWidget *parent = nullptr);
    // What a box's buttons answer when it is closed with Esc or the window button.
    static Answer escapeAnswer(Buttons buttons);
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
};

} // namespace jvane
