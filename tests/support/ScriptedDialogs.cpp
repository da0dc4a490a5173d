/*
 * Stands in for the program's dialogs in tests. Each box, password box and file dialog is
 * recorded, and its scripted answer comes from the front of a queue. The test's callbacks run
 * while the dialog is up. A dialog that nobody scripted fails the test through QTest::qFail, but
 * the call still returns, so the code under test goes on along its escape path.
 */
#include "support/ScriptedDialogs.h"

#include "common/AppError.h"

#include <QTest>

#include <utility>

namespace jvane::test {

void ScriptedDialogs::shown(const QString &what, bool box)
{
    if (whileEach_)
        whileEach_(what);
    // The one-off action is cleared before it runs, so a box it raises itself does not run it
    // again, and a new action it sets stays for the next box.
    if (box && whileShown_)
        std::exchange(whileShown_, nullptr)();
}

Dialogs::Answer ScriptedDialogs::message(const Box &box)
{
    // Recorded before the answer is looked up, so boxes() also holds a box that nobody expected.
    boxes_ += box;
    shown(box.text, true);
    if (answers_.isEmpty()) {
        const QByteArray what = "a box nobody expected: \"" + box.text.toUtf8() + "\" titled \""
                                + box.title.toUtf8() + '"';
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        // Escape answer: Ok for an Ok box, No for a Yes/No box, Cancel for any other.
        switch (box.buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    return answers_.dequeue();
}

QString ScriptedDialogs::file(const FileRequest &request)
{
    fileRequests_ += request;
    shown(request.title, false);
    if (files_.isEmpty()) {
        const QByteArray what = "a file dialog nobody expected: \"" + request.title.toUtf8() + '"';
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        throw AppError::cancelled(QStringLiteral("CommonDialog"));
    }
    const QString path = files_.dequeue();
    // An empty scripted path cancels with the same error as a file dialog that nobody scripted.
    if (path.isEmpty())
        throw AppError::cancelled(QStringLiteral("CommonDialog"));
    return path;
}

QString ScriptedDialogs::openFile(const FileRequest &request)
{
    return file(request);
}

QString ScriptedDialogs::saveFile(const FileRequest &request)
{
    return file(request);
}

std::optional<QString> ScriptedDialogs::password(const Box &box, int)
{
    // Recorded with OK and Cancel, whatever buttons the caller gave; the length limit is not used.
    boxes_ += Box{box.text, box.title, Buttons::OkCancel, box.icon};
    shown(box.text, true);
    if (passwords_.isEmpty()) {
        const QByteArray what = "a password box nobody expected: \"" + box.text.toUtf8() + '"';
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        return std::nullopt;
    }
    return passwords_.dequeue();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList t;
    for (const Box &b : boxes_)
        t += b.text;
    return t;
}

void ScriptedDialogs::clear()
{
    answers_.clear();
    files_.clear();
    passwords_.clear();
    boxes_.clear();
    fileRequests_.clear();
}

} // namespace jvane::test
