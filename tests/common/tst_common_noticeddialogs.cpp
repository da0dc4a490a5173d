// The window's dialog layer: every kind of box and file dialog stands under the normal pointer
// with the window as locked as it was, counts as the program's work while it stands, and gives
// the pointer back to whatever goes on after it.

#include "common/AppError.h"
#include "common/Guarded.h"
#include "common/NoticedDialogs.h"
#include "common/WindowBusy.h"
#include "support/ScriptedDialogs.h"

#include <QTest>

#include <functional>
#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

// A window that records what the operator sees of it.
struct RecordedWindow {
    bool locked = false;
    bool busy = false;
    // Each pointer the operator sees, in order ("busy", "normal").
    QStringList pointer;
    int dropped = 0;
    WindowBusy lock{WindowBusy::Window{[this](bool l) { locked = l; },
                                       [this](bool b) {
                                           if (b != busy || pointer.isEmpty())
                                               pointer += b ? QStringLiteral("busy") : QStringLiteral("normal");
                                           busy = b;
                                       },
                                       [this] { return locked; },
                                       [this] { return busy; },
                                       {},
                                       [this] { ++dropped; }}};
};

// What the operator saw while the box stood.
struct AtTheBox {
    QString shown;
    bool busy = false;
    bool takesInput = false;
    int depth = 0;
    int heldInputDropped = 0;
};

enum class Around { Nothing, Handler, Operation, LongOperation, DirectLock };

} // namespace

Q_DECLARE_METATYPE(Around)

class TestNoticedDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachBoxUnderTheNormalPointer_data();
    void eachBoxUnderTheNormalPointer();
};

void TestNoticedDialogs::eachBoxUnderTheNormalPointer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Around>("around");
    QTest::addColumn<QStringList>("pointer"); // every pointer the operator sees, from the start
    QTest::addColumn<bool>("takesInput");     // the window, once all is over
    const QStringList kinds{"OK box",    "Yes/No/Cancel question", "password box", "open file",
                            "save file", "save file cancelled"};
    for (const QString &kind : kinds) {
        // Work goes on after the box: the busy pointer comes back.
        QTest::addRow("%s inside an operation", qPrintable(kind))
            << kind << Around::Operation << QStringList{"normal", "busy", "normal", "busy", "normal"} << true;
        QTest::addRow("%s inside a long operation", qPrintable(kind))
            << kind << Around::LongOperation << QStringList{"normal", "busy", "normal", "busy", "normal"} << true;
        // Firmware and Change Version lock the window and show their own pointer (busy here).
        QTest::addRow("%s under a direct lock", qPrintable(kind))
            << kind << Around::DirectLock << QStringList{"normal", "busy", "normal", "busy"} << false;
        // A handler with no hold, and a box raised by nothing of the program's (a queued report):
        // normal all along, the window takes input once the box is gone.
        QTest::addRow("%s inside a handler", qPrintable(kind))
            << kind << Around::Handler << QStringList{"normal"} << true;
        QTest::addRow("%s outside any work", qPrintable(kind))
            << kind << Around::Nothing << QStringList{"normal"} << true;
    }
}

void TestNoticedDialogs::eachBoxUnderTheNormalPointer()
{
    QFETCH(QString, kind);
    QFETCH(Around, around);
    QFETCH(QStringList, pointer);
    QFETCH(bool, takesInput);
    RecordedWindow window;
    window.lock.setPointer(false);
    ScriptedDialogs scripted;
    NoticedDialogs boxes(scripted, window.lock);
    std::optional<AtTheBox> seen;
    scripted.whileEachBox([&](const QString &shown) {
        QVERIFY2(!seen, "a second box came");
        seen =
            AtTheBox{shown, window.lock.pointerBusy(), window.lock.takesInput(), WorkDepth::current(), window.dropped};
    });
    // The program is free once the box is gone, not while it stands.
    QStringList freed;
    const WorkDepth::Listener whenFree(
        [&] { freed += seen ? QStringLiteral("after the box") : QStringLiteral("before"); });

    const QString path = QStringLiteral("/exchange/WJVane export.db");
    Dialogs::FileRequest request{
        QStringLiteral("WJVane Database Export"), QStringLiteral("All Files (*)"), {}, {}, false};
    const Dialogs::Box question{QStringLiteral("Message: Sync loss check input Video code:  0"),
                                QStringLiteral("WJVANE Input Video Problem!"), Dialogs::Buttons::YesNoCancel};
    const Dialogs::Box ok{QStringLiteral("Password does not match!"), QStringLiteral("WJVANE")};
    const Dialogs::Box password{QStringLiteral("This file is password protected."), QStringLiteral("WJVANE")};
    QString expectedShown;
    QString answer;
    const std::function<void()> show = [&] {
        if (kind == QLatin1String("OK box")) {
            scripted.answer(Dialogs::Answer::Ok);
            expectedShown = ok.text;
            answer = boxes.message(ok) == Dialogs::Answer::Ok ? QStringLiteral("OK") : QString();
        } else if (kind == QLatin1String("Yes/No/Cancel question")) {
            scripted.answer(Dialogs::Answer::Yes);
            expectedShown = question.text;
            answer = boxes.message(question) == Dialogs::Answer::Yes ? QStringLiteral("Yes") : QString();
        } else if (kind == QLatin1String("password box")) {
            scripted.typePassword(QStringLiteral("secret"));
            expectedShown = password.text;
            answer = boxes.password(password, 30).value_or(QString());
        } else if (kind == QLatin1String("open file")) {
            scripted.chooseFile(path);
            expectedShown = request.title;
            answer = boxes.openFile(request);
        } else if (kind == QLatin1String("save file")) {
            scripted.chooseFile(path);
            expectedShown = request.title;
            answer = boxes.saveFile(request);
        } else {
            scripted.chooseFile(QString());
            expectedShown = request.title;
            try {
                boxes.saveFile(request);
            } catch (const AppError &e) {
                answer = QString::number(e.number());
            }
        }
    };
    const std::function<void()> within = [&] {
        switch (around) {
        case Around::Nothing:
            show();
            break;
        case Around::Handler:
            guarded(show, {});
            break;
        case Around::Operation:
            guarded(
                [&] {
                    const WindowBusy::Hold busy(window.lock);
                    show();
                    // What the operation does next, the operator sees as work.
                    QVERIFY(window.lock.pointerBusy());
                    QVERIFY(!window.lock.takesInput());
                },
                {});
            break;
        case Around::LongOperation:
            guarded(
                [&] {
                    const WindowBusy::LongHold busy(window.lock);
                    show();
                    QVERIFY(window.lock.pointerBusy());
                    QVERIFY(!window.lock.takesInput());
                },
                {});
            break;
        case Around::DirectLock:
            window.lock.lockDirectly(true);
            window.lock.setPointer(true);
            guarded(show, {});
            break;
        }
    };
    const int depthBefore = around == Around::Nothing ? 0 : 1;
    within();

    QVERIFY2(seen, "no box came");
    QCOMPARE(seen->shown, expectedShown);
    QVERIFY2(!seen->busy, "the box stood under the busy pointer");
    // The window refuses its own input behind the box as it did before it.
    QCOMPARE(seen->takesInput, around == Around::Nothing || around == Around::Handler);
    // The box is work of the program's, also where nothing of the program's raised it.
    QCOMPARE(seen->depth, depthBefore + 1);
    QCOMPARE(seen->heldInputDropped, 1);
    QCOMPARE(answer, kind == QLatin1String("OK box")                   ? QStringLiteral("OK")
                     : kind == QLatin1String("Yes/No/Cancel question") ? QStringLiteral("Yes")
                     : kind == QLatin1String("password box")           ? QStringLiteral("secret")
                     : kind == QLatin1String("save file cancelled")    ? QString::number(errc::Cancelled)
                                                                       : path);
    QCOMPARE(window.pointer, pointer);
    QCOMPARE(window.lock.takesInput(), takesInput);
    QCOMPARE(WorkDepth::current(), 0);
    QCOMPARE(freed, QStringList{"after the box"});
}

QTEST_MAIN(TestNoticedDialogs)
#include "tst_common_noticeddialogs.moc"
