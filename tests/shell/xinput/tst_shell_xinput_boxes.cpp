// A box's text copied on the real X platform, as the operator copies it: the copy key pressed on
// the box, and text selected with the mouse, then read back from the clipboard and from the X
// selection. What is pasted must be the text as read: a path pasted from an error box names the
// file the box names, without the invisible breaks the box adds to wrap it.

#include "TestXInput.h"
#include "XRig.h"

#include "common/AppError.h"
#include "shell/ErrorBox.h"
#include "ui/RealDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

using namespace jvane;
using namespace jvane::test;

namespace {

enum class Selection { None, CornerToCorner, MiddleLines };

// Runs on the panel's thread, inside the box's own loop, and waits for it there.
void onPanel(const std::function<void()> &work)
{
    QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

// The box as the hands see it: its window, and where its label lays out its text (global).
struct BoxSeen {
    QMessageBox *box = nullptr;
    unsigned long window = 0;
    QRect text;
    int lineSpacing = 0;
};

BoxSeen boxShown()
{
    BoxSeen seen;
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
        return seen;
    QLabel *label = nullptr;
    for (QLabel *l : box->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty())
            label = l;
    if (!label)
        return seen;
    const QRect inLabel = label->contentsRect();
    const QFontMetrics metrics(label->font());
    const QRect laidOut = metrics.boundingRect(
        inLabel, int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0), label->text());
    seen.box = box;
    seen.window = box->winId();
    seen.text = QRect(label->mapToGlobal(laidOut.topLeft()), laidOut.size());
    seen.lineSpacing = metrics.lineSpacing();
    return seen;
}

} // namespace

void TestXInput::boxTextCopiesAsRead_data()
{
    QTest::addColumn<Selection>("selection");
    QTest::newRow("nothing selected: the whole box") << Selection::None;
    QTest::newRow("selected with the mouse from before the first character to past the last")
        << Selection::CornerToCorner;
    QTest::newRow("selected with the mouse from the middle of the second line to that of the one before last")
        << Selection::MiddleLines;
}

// A box naming a 300-character path (the common error box of an export that could not write its
// file, raised through the real dialogs over the panel), copied with Ctrl+C made through XTEST.
void TestXInput::boxTextCopiesAsRead()
{
    QFETCH(Selection, selection);
    QString path = QStringLiteral("/home/operator/");
    while (path.size() < 284)
        path += QStringLiteral("Exported_settings/");
    path = path.left(284) + QStringLiteral("/WJVaneExport.db");
    QCOMPARE(path.size(), 300);
    const AppError error(75, QStringLiteral("Path/File access error: %1 is read-only").arg(path),
                         QStringLiteral("ExportPresetFile"));
    const QString asRead = QStringLiteral("Error: Path/File access error: %1 is read-only\nSource:ExportPresetFile").arg(path);

    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString held = QStringLiteral("what the clipboard held");
    clipboard->setText(held);
    if (clipboard->supportsSelection())
        clipboard->setText(held, QClipboard::Selection);

    std::atomic<bool> seenBox = false;
    QString copied;
    QString xSelection;
    std::thread hands([&] {
        XHands h(server->display());
        BoxSeen seen;
        for (int tries = 0; tries < 100 && !seen.box; ++tries) {
            XHands::pause(50);
            onPanel([&] { seen = boxShown(); });
        }
        if (!h.ok() || !seen.box)
            return;
        seenBox = true;
        // As a window manager gives the keyboard to a box that comes up.
        h.focus(seen.window);
        XHands::pause(300);
        if (selection != Selection::None) {
            const QRect &t = seen.text;
            QPoint from = t.topLeft() + QPoint(1, 2);
            QPoint to = t.bottomRight() + QPoint(0, -2);
            if (selection == Selection::MiddleLines) {
                from = QPoint(t.center().x(), t.top() + seen.lineSpacing * 3 / 2);
                to = QPoint(t.center().x(), t.bottom() - seen.lineSpacing * 3 / 2);
            }
            h.moveTo(from);
            XHands::pause(150);
            h.press();
            for (int step = 1; step <= 10; ++step) {
                XHands::pause(40);
                h.moveTo(from + (to - from) * step / 10);
            }
            XHands::pause(100);
            h.release();
            XHands::pause(300);
            onPanel([&] { xSelection = clipboard->text(QClipboard::Selection); });
        }
        h.chord("Control_L", "c");
        XHands::pause(300);
        onPanel([&] {
            copied = clipboard->text();
            seen.box->accept();
        });
    });
    RealDialogs dialogs;
    dialogs.openOver(rig->w.get());
    ErrorBox(dialogs, rig->terminator, QStringLiteral("WJVANE"), {}).HandleError(error);
    hands.join();

    QVERIFY2(seenBox, "no box came up");
    const QString seen = QStringLiteral("copied: %1\nX selection: %2").arg(copied, xSelection);
    switch (selection) {
    case Selection::None:
        // The title, then the text as the box lays it out; the path in it whole.
        QCOMPARE(copied, QStringLiteral("WJVANE\n") + asRead);
        QVERIFY(copied.contains(path));
        break;
    case Selection::CornerToCorner:
        QCOMPARE(copied, asRead);
        QCOMPARE(xSelection, asRead);
        break;
    case Selection::MiddleLines:
        // Some lines' worth of the text, as read: no break added for wrapping, nothing left out.
        QVERIFY2(copied.size() >= 100 && asRead.contains(copied) && !asRead.startsWith(copied), qPrintable(seen));
        QCOMPARE(xSelection, copied);
        break;
    }
}
