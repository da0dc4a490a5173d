#include "ui/RealDialogs.h"

#include "common/AppError.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTextBoundaryFinder>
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

// Qt breaks a box's lines only where a word ends, so a path or a name longer than a line would
// run past the box's right edge, cut off. A word that long may also break after a path
// separator and, where none comes for a while, between any two characters. The breaks are
// zero-width spaces in what is shown, never in the text the program reports.
constexpr int LongestUnbroken = 30;
constexpr QChar BreakHere(0x200B);

void appendBreakable(QString &shown, const QString &word)
{
    if (word.size() <= LongestUnbroken) {
        shown += word;
        return;
    }
    // By whole characters: a break never parts a surrogate pair or a letter from its accent.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
    qsizetype from = 0;
    int unbroken = 0;
    for (qsizetype to = characters.toNextBoundary(); to > from; to = characters.toNextBoundary()) {
        const QStringView character = QStringView(word).sliced(from, to - from);
        shown += character;
        ++unbroken;
        const bool separator = character == u"/" || character == u"\\";
        if (to < word.size() && (separator || unbroken >= LongestUnbroken)) {
            shown += BreakHere;
            unbroken = 0;
        }
        from = to;
    }
}

// What a box shows of its text: lines ended with CR LF or a lone CR the same way, and long words
// breakable.
QString shownText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString shown;
    shown.reserve(text.size());
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        appendBreakable(shown, text.sliced(wordStart, i - wordStart));
        if (i < text.size())
            shown += text.at(i);
        wordStart = i + 1;
    }
    return shown;
}

// A message box whose copy (Ctrl+C) gives the text without the breaks added for showing it.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        QMessageBox::keyPressEvent(event);
        if (event->matches(QKeySequence::Copy)) {
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(clipboard->text().remove(BreakHere));
        }
    }
};

} // namespace

QWidget *BoxParent::get() const
{
    if (window_ && window_->isVisible())
        return window_;
    return QApplication::activeWindow();
}

std::unique_ptr<QMessageBox> RealDialogs::messageBox(const Box &box, QWidget *parent)
{
    auto mb = std::make_unique<MessageBox>(standardIcon(box.icon),
                                           box.title.isEmpty() ? QApplication::applicationName() : box.title,
                                           QString(), standardButtons(box.buttons), parent);
    // The program's texts are plain: a name or a path in them never reads as markup.
    mb->setTextFormat(Qt::PlainText);
    mb->setText(shownText(box.text));
    return mb;
}

Dialogs::Answer RealDialogs::escapeAnswer(Buttons buttons)
{
    return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

Dialogs::Answer RealDialogs::message(const Box &box)
{
    const std::unique_ptr<QMessageBox> mb = messageBox(box, parent_.get());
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        throw AppError::cancelled(QStringLiteral("CommonDialog"));
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString RealDialogs::openFile(const FileRequest &request)
{
    return chosenPath(*fileDialog(request, false, parent_.get()));
}

QString RealDialogs::saveFile(const FileRequest &request)
{
    return chosenPath(*fileDialog(request, true, parent_.get()));
}

PasswordBox::PasswordBox(const Dialogs::Box &box, int maxLength, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(box.title.isEmpty() ? QApplication::applicationName() : box.title);
    auto *label = new QLabel(shownText(box.text), this);
    label->setTextFormat(Qt::PlainText);
    // Wrapped as a message box wraps: only a text wider than half the screen (500 pixels at
    // most), so the box's usual texts keep their lines.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int widest = std::min(screen ? screen->availableGeometry().width() / 2 : 500, 500);
    if (label->sizeHint().width() > widest) {
        label->setWordWrap(true);
        label->setMinimumWidth(widest);
    }
    entry_ = new QLineEdit(this);
    entry_->setObjectName(QStringLiteral("password"));
    entry_->setEchoMode(QLineEdit::Password);
    entry_->setMaxLength(maxLength);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(entry_);
    layout->addWidget(buttons);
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
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->entered();
}

} // namespace jvane
