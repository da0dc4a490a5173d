/*
 * Takes the place of the dialogs during unattended screenshot runs. Each message or password box
 * is built by RealDialogs, shown, photographed into the folder and logged in boxes.txt together
 * with the answer given. Message boxes get their default answer unless the same box keeps
 * repeating; passwords and file dialogs are declined.
 */
#include "shell/ScreenshotDialogs.h"

#include "common/Clock.h"
#include "ui/RealDialogs.h"

#include "common/AppError.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>

#include <utility>

namespace jvane {

namespace {

// Repeats answered normally before the answer gives way: a box's third appearance in a row gets
// No, or the Esc answer.
constexpr int AnswersBeforeGivingWay = 2;

// The answer's text for boxes.txt; a value outside the listed ones gives an empty name.
const char *answerName(Dialogs::Answer answer)
{
    switch (answer) {
    case Dialogs::Answer::Ok:
        return "OK";
    case Dialogs::Answer::Cancel:
        return "Cancel";
    case Dialogs::Answer::Yes:
        return "Yes";
    case Dialogs::Answer::No:
        return "No";
    case Dialogs::Answer::Retry:
        return "Retry";
    }
    return "";
}

} // namespace

ScreenshotDialogs::ScreenshotDialogs(QString folder) : folder_(std::move(folder))
{
    // The list is there after every run, empty when no box came, and never holds the boxes of
    // an earlier run into the same folder.
    QDir().mkpath(folder_);
    QFile log(QDir(folder_).filePath(QStringLiteral("boxes.txt")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        log.close();
}

Dialogs::Answer ScreenshotDialogs::defaultAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    }
    return Answer::Ok;
}

void ScreenshotDialogs::record(QWidget &shown, const Box &box, const char *answer)
{
    QDir().mkpath(folder_);
    ++pictures_;
    // Pictures are numbered from 1 and zero-padded to two digits: box_01, box_02, and from 100 on
    // the name grows to three digits.
    const QString name = QStringLiteral("box_%1").arg(pictures_, 2, 10, QLatin1Char('0'));
    shown.show();
    // Handles pending events so the box is painted before grab() takes the picture.
    Clock::serveWaitingInput();
    shown.grab().save(QDir(folder_).filePath(name + QStringLiteral(".png")));

    QFile log(QDir(folder_).filePath(QStringLiteral("boxes.txt")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QString text = box.text;
        // CR LF and lone CR both become LF, so every box's text uses one kind of line end in the
        // log.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // A box without a title is logged under the application name.
        const QString title = box.title.isEmpty() ? QApplication::applicationName() : box.title;
        log.write(QStringLiteral("%1.png \"%2\", answered %3:\n%4\n\n")
                      .arg(name, title, QLatin1String(answer), text)
                      .toUtf8());
    }
}

Dialogs::Answer ScreenshotDialogs::message(const Box &box)
{
    const QString whole = box.title + QLatin1Char('\n') + box.text;
    // Title and text together identify a box: the same box three times in a row gives repeats 0, 1
    // and 2, and the third time it is answered No when it has a No button, otherwise with the Esc
    // answer.
    repeats_ = whole == lastBox_ ? repeats_ + 1 : 0;
    lastBox_ = whole;
    Answer answer = defaultAnswer(box.buttons);
    if (repeats_ >= AnswersBeforeGivingWay) {
        const bool hasNo = box.buttons == Buttons::YesNo || box.buttons == Buttons::YesNoCancel;
        answer = hasNo ? Answer::No : RealDialogs::escapeAnswer(box.buttons);
    }
    // The box is only built, shown and photographed, never run modally, so nothing waits for
    // input; it is destroyed on return.
    const std::unique_ptr<QMessageBox> mb = RealDialogs::messageBox(box, parent_.get());
    record(*mb, box, answerName(answer));
    return answer;
}

std::optional<QString> ScreenshotDialogs::password(const Box &box, int maxLength)
{
    const std::unique_ptr<QDialog> dialog = RealDialogs::passwordBox(box, maxLength, parent_.get());
    // Always declines: the picture is logged as Cancel and no text is returned.
    record(*dialog, box, answerName(Answer::Cancel));
    return std::nullopt;
}

QString ScreenshotDialogs::openFile(const FileRequest &)
{
    // No file dialog is shown; a cancellation is raised in its place.
    throw AppError::cancelled(QStringLiteral("CommonDialog"));
}

QString ScreenshotDialogs::saveFile(const FileRequest &)
{
    throw AppError::cancelled(QStringLiteral("CommonDialog"));
}

} // namespace jvane
