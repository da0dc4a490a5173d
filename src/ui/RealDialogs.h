#pragma once

#include "common/Dialogs.h"

#include <QDialog>

#include <memory>

class QFileDialog;
class QLineEdit;
class QMessageBox;
class QWidget;

namespace jvane {

// The password box: the text, the entry (named "password") and OK / Cancel.
class PasswordBox : public QDialog {
public:
    PasswordBox(const Dialogs::Box &box, int maxLength, QWidget *parent);
    QString entered() const;

private:
    QLineEdit *entry_ = nullptr;
};

// QMessageBox, QFileDialog and the password box, parented to the active window.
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
    std::optional<QString> password(const Box &box, int maxLength) override;

    // The file dialog as it is shown; the program asks its own questions about the chosen path.
    static std::unique_ptr<QFileDialog> fileDialog(const FileRequest &request, bool save, QWidget *parent = nullptr);
    // The password box as it is shown.
    static std::unique_ptr<PasswordBox> passwordBox(const Box &box, int maxLength, QWidget *parent = nullptr);
};

} // namespace jvane
