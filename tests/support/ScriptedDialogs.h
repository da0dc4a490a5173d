#pragma once

#include "common/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

namespace jvane::test {

// Dialogs with scripted answers. Every box is recorded; a box or file dialog that nobody
// scripted fails the running test (and is answered with its escape answer).
class ScriptedDialogs : public Dialogs {
public:
    using Dialogs::message;

    // The answer to the next box.
    void answer(Answer a) { answers_.enqueue(a); }
    // Runs while the next box is up, before it is answered (what happens behind a modal box).
    void whileNextBox(std::function<void()> action) { whileShown_ = std::move(action); }
    // Runs as each box, password box and file dialog comes up (before whileNextBox's action),
    // with the box's text or the dialog's title: what the operator sees around it (the pointer,
    // the window) is looked at there.
    void whileEachBox(std::function<void(const QString &shown)> look) { whileEach_ = std::move(look); }
    // The path the next file dialog returns; an empty path cancels it (error 32755).
    void chooseFile(const QString &path) { files_.enqueue(path); }
    // What the next password box takes: text typed and OK, or Cancel.
    void typePassword(const QString &typed) { passwords_.enqueue(typed); }
    void cancelPassword() { passwords_.enqueue(std::nullopt); }

    Answer message(const Box &box) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    // Recorded among the boxes, with OK and Cancel.
    std::optional<QString> password(const Box &box, int maxLength) override;

    const QList<Box> &boxes() const { return boxes_; }
    const QList<FileRequest> &fileRequests() const { return fileRequests_; }
    // Texts of the boxes shown so far.
    QStringList texts() const;
    int pendingAnswers() const { return int(answers_.size() + passwords_.size()); }
    void clear();

private:
    QString file(const FileRequest &request);

    // The look at what came up, then for a box (not a file dialog) the one-off action.
    void shown(const QString &what, bool box);

    std::function<void()> whileShown_;
    std::function<void(const QString &)> whileEach_;
    QQueue<Answer> answers_;
    QQueue<QString> files_;
    QQueue<std::optional<QString>> passwords_;
    QList<Box> boxes_;
    QList<FileRequest> fileRequests_;
};

} // namespace jvane::test
