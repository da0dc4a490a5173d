#pragma once

#include "common/Dialogs.h"

namespace jvane {

// QMessageBox and QFileDialog, parented to the active window.
class RealDialogs : public Dialogs {
public:
    using Dialogs::message;
    Answer message(const Box &box) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
};

} // namespace jvane
