#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QMessageBox;
class QWidget;

namespace jvane {

// Every message box and file dialog of the program goes through here, so behaviour runs in
// tests without a screen: the tests script the answers and read back what was shown.
class Dialogs {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    struct Box {
        QString text;
        QString title; // empty: the application's title
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
    };

    struct FileRequest {
        QString title;
        QString filter;      // "Binary Files (*.s19);;All Files (*)"
        QString directory;
        QString fileName;    // proposed name (save)
        bool mustExist = true;
    };

    virtual ~Dialogs() = default;

    virtual Answer message(const Box &box) = 0;

    // The chosen path; cancelling raises error 32755 as the common dialog did.
    virtual QString openFile(const FileRequest &request) = 0;
    virtual QString saveFile(const FileRequest &request) = 0;

    Answer message(const QString &text, const QString &title = QString(),
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None)
    {
        return message(Box{text, title, buttons, icon});
    }
};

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
