#pragma once

#include <QString>
#include <QStringList>

#include <optional>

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
        bool mustExist = true; // open: the dialog itself refuses a name that does not exist
    };

    virtual ~Dialogs() = default;

    // The window every box and file dialog opens over from now on (the main window, once it is
    // made): each is its child, centred on it, wherever the keyboard is at that moment. A layer
    // that shows nothing (the tests' scripted boxes) has no use for it.
    virtual void openOver(QWidget *window) { static_cast<void>(window); }

    virtual Answer message(const Box &box) = 0;

    // The chosen path; cancelling raises error 32755 as the common dialog did. The program asks
    // its own questions about the path: the dialog never refuses a name that does not exist
    // (unless `mustExist`) nor asks before a file is replaced.
    virtual QString openFile(const FileRequest &request) = 0;
    virtual QString saveFile(const FileRequest &request) = 0;

    // A box with a password entry under its text (what is typed is not shown; at most
    // `maxLength` characters) and OK and Cancel: what was typed on OK, nothing on Cancel. The
    // box's buttons are OK and Cancel whatever `box` says.
    virtual std::optional<QString> password(const Box &box, int maxLength) = 0;

    Answer message(const QString &text, const QString &title = QString(),
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None)
    {
        return message(Box{text, title, buttons, icon});
    }
};

} // namespace jvane
