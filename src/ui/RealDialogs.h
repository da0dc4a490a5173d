#pragma once

#include "common/Dialogs.h"

#include <QDialog>
#include <QPointer>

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

// The parent of every box and file dialog: the window they open over once it is on screen,
// before that (the load's boxes, under the splash) or after it is gone the window that has the
// keyboard, if any. Never the keyboard's window alone: just after a box closes, or while another
// program has the keyboard, there is none, and a box without a parent opens at the screen's centre.
class BoxParent {
public:
    void set(QWidget *window) { window_ = window; }
    QWidget *get() const;

private:
    QPointer<QWidget> window_;
};

// QMessageBox, QFileDialog and the password box, each a child of the main window, centred on it.
class RealDialogs : public Dialogs {
public:
    using Dialogs::message;
    void openOver(QWidget *window) override { parent_.set(window); }
    Answer message(const Box &box) override;
    // The message box as it is shown: its title, text, buttons and icon; its copy key copies the
    // text as read (BoxCopy).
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

private:
    BoxParent parent_;
};

} // namespace jvane
