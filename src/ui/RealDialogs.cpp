/*
 * Turns the program's dialog requests into modal Qt dialogs: message boxes, open and save file
 * dialogs, and a password box. Each one is built by a factory method and parented on the main
 * window while it is visible, otherwise on the active window. It is then run with exec() and
 * destroyed when the call returns. Answers come back as Dialogs values, except that a cancelled
 * file choice throws and a cancelled password gives an empty optional.
 */
#include "ui/RealDialogs.h"

#include "common/AppError.h"
#include "ui/BoxCopy.h"
#include "ui/WrappedText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace jvane {

namespace {

QMessageBox::StandardButtons standardButtons(Dialogs::Buttons buttons)
{
    switch (buttons) {
    case Dialogs::Buttons::Ok:
        return QMessageBox::Ok;
    case Dialogs::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Dialogs::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Dialogs::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Dialogs::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only for a value outside the listed cases.
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None:
        return QMessageBox::NoIcon;
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Critical:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QWidget *BoxParent::get() const
{
    // While the main window is hidden, boxes go on the active window instead, which may be null.
    if (window_ && window_->isVisible())
        return window_;
    return QApplication::activeWindow();
}

std::unique_ptr<QMessageBox> RealDialogs::messageBox(const Box &box, QWidget *parent)
{
    // An empty title falls back to the application name.
    auto mb = std::make_unique<QMessageBox>(standardIcon(box.icon),
                                            box.title.isEmpty() ? QApplication::applicationName() : box.title,
                                            QString(), standardButtons(box.buttons), parent);
    // The program's texts are plain: a name or a path in them never reads as markup.
    mb->setTextFormat(Qt::PlainText);
    WrappedText text(box.text);
    mb->setText(text.shown());
    // The box offers no handle on its text's label: it is the box's own child that shows the text
    // just set.
    for (QLabel *label : mb->findChildren<QLabel *>()) {
        // The label is matched by the text just set. Only the first match gets the copy support,
        // and a box with no match is returned without it.
        if (label->text() == text.shown()) {
            BoxCopy::attach(*mb, *label, std::move(text));
            break;
        }
    }
    return mb;
}

Dialogs::Answer RealDialogs::escapeAnswer(Buttons buttons)
{
    // This is what Esc or the close button means: Ok for an Ok-only box, No for Yes/No, and Cancel
    // for Yes/No/Cancel, Ok/Cancel and Retry/Cancel.
    return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

Dialogs::Answer RealDialogs::message(const Box &box)
{
    const std::unique_ptr<QMessageBox> mb = messageBox(box, parent_.get());
    // exec() returns the standard button that was pressed, and any other value falls through to
    // the escape answer.
    switch (mb->exec()) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Closed with Esc or the window button.
        return escapeAnswer(box.buttons);
    }
}

std::unique_ptr<QFileDialog> RealDialogs::fileDialog(const FileRequest &request, bool save, QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, request.directory, request.filter);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open request with mustExist limits the choice to existing files; a save accepts any
    // name.
    dialog->setFileMode(!save && request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The program's own replace question follows the choice; the dialog's would come first.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

namespace {

QString chosenPath(QFileDialog &dialog)
{
    // A rejection and an empty selection both throw the cancellation error, so callers get either
    // a path or an exception. When several files are selected, the first one is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        throw AppError::cancelled(QStringLiteral("CommonDialog"));
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString RealDialogs::openFile(const FileRequest &request)
{
    // The temporary dialog lives to the end of this statement, so it is destroyed right after the
    // choice returns.
    return chosenPath(*fileDialog(request, false, parent_.get()));
}

QString RealDialogs::saveFile(const FileRequest &request)
{
    return chosenPath(*fileDialog(request, true, parent_.get()));
}

PasswordBox::PasswordBox(const Dialogs::Box &box, int maxLength, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(box.title.isEmpty() ? QApplication::applicationName() : box.title);
    auto *label = new QLabel(WrappedText(box.text).shown(), this);
    label->setTextFormat(Qt::PlainText);
    // Wrapped as a message box wraps: only a text wider than half the screen (500 pixels at
    // most), so the box's usual texts keep their lines.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The wrap width is half the screen's available width, or 500 when no screen is found, and
    // never more than 500. For example, a 1920-pixel screen gives 500 and an 800-pixel one gives
    // 400.
    const int widest = std::min(screen ? screen->availableGeometry().width() / 2 : 500, 500);
    // Labels narrower than the wrap width keep their lines; wider ones wrap but stay at least that
    // wide.
    if (label->sizeHint().width() > widest) {
        label->setWordWrap(true);
        label->setMinimumWidth(widest);
    }
    entry_ = new QLineEdit(this);
    entry_->setObjectName(QStringLiteral("password"));
    entry_->setEchoMode(QLineEdit::Password);
    // The entry masks what is typed and takes at most maxLength characters.
    entry_->setMaxLength(maxLength);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(entry_);
    layout->addWidget(buttons);
    // The entry starts with the focus, so the operator can type at once.
    entry_->setFocus();
}

QString PasswordBox::entered() const
{
    return entry_->text();
}

std::unique_ptr<PasswordBox> RealDialogs::passwordBox(const Box &box, int maxLength, QWidget *parent)
{
    return std::make_unique<PasswordBox>(box, maxLength, parent);
}

std::optional<QString> RealDialogs::password(const Box &box, int maxLength)
{
    const std::unique_ptr<PasswordBox> dialog = passwordBox(box, maxLength, parent_.get());
    // Cancel, Esc or the close button give no value; Ok gives the entered text, which may be
    // empty.
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->entered();
}

} // namespace jvane
