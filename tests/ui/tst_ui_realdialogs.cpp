#include "ui/RealDialogs.h"

#include "common/AppError.h"
#include "shell/Application.h"
#include "support/PanelRig.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

// Closes every message box that comes up (as Esc would) and keeps its text.
class BoxWatch {
public:
    BoxWatch()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    texts += box->text();
                    box->reject();
                }
            }
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
};

} // namespace

class TestRealDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boxesOpenOverTheMainWindow_data();
    void boxesOpenOverTheMainWindow();
    void fileDialogLeavesThePathToTheProgram_data();
    void fileDialogLeavesThePathToTheProgram();
    void passwordBox_data();
    void passwordBox();
};

void TestRealDialogs::boxesOpenOverTheMainWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("windowHasKeyboard");
    for (const char *kind : {"error box", "message", "confirmation", "question", "password", "open file",
                             "save file"}) {
        QTest::addRow("%s, the window has the keyboard", kind) << QString::fromLatin1(kind) << true;
        // Just after another box has closed, or while another program has the keyboard, no window
        // has it.
        QTest::addRow("%s, no window has the keyboard", kind) << QString::fromLatin1(kind) << false;
    }
}

// Every kind of box and dialog the program raises, once the main window is on screen (made by the
// program's start as it is at every start), is the window's child and opens centred on it, not
// on the screen, whichever window has the keyboard.
void TestRealDialogs::boxesOpenOverTheMainWindow()
{
    QFETCH(QString, kind);
    QFETCH(bool, windowHasKeyboard);
    PanelRig rig;
    RealDialogs dialogs;
    Application app(ShellServices{rig.clock, dialogs, rig.terminator, rig.port, nullptr, rig.pageSources},
                    AppIdentity{}, QStringLiteral("WJVane"), {});
    app.Main();
    frmJVaneLux *window = app.mainWindow();
    QVERIFY(window && window->isVisible());
    // Away from the screen's centre, so a box centred on the screen is told from one on the window.
    const QRect screen = window->screen()->availableGeometry();
    window->move(screen.topLeft());
    QVERIFY(window->frameGeometry().center() != screen.center());
    if (windowHasKeyboard) {
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    } else {
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(QApplication::activeWindow(), nullptr);
    }

    QPointer<QWidget> parent;
    QRect shownAt;
    QString shownClass;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        if (!shown || !shown->isVisible())
            return;
        watch.stop();
        parent = shown->parentWidget();
        shownAt = shown->frameGeometry();
        shownClass = QString::fromLatin1(shown->metaObject()->className());
        qobject_cast<QDialog *>(shown)->reject();
    });
    watch.start();

    const Dialogs::Box box{QStringLiteral("Are you sure you want to store the zoom preset?"),
                           QStringLiteral("WJVANE"), Dialogs::Buttons::OkCancel};
    Dialogs::FileRequest file;
    file.title = QStringLiteral("WJVane Database Import");
    file.filter = QStringLiteral("All Files (*)");
    const std::map<QString, std::function<void()>> raise{
        {"error box", [&] { window->HandleError(AppError(5, QStringLiteral("Invalid procedure call or argument"),
                                                         QStringLiteral("ParseValueReply"))); }},
        {"message", [&] { dialogs.message(QStringLiteral("Password does not match!")); }},
        {"confirmation", [&] { dialogs.message(box); }},
        {"question", [&] { dialogs.message(box.text, box.title, Dialogs::Buttons::YesNo); }},
        {"password", [&] { dialogs.password(box, 30); }},
        {"open file", [&] { QVERIFY_THROWS_EXCEPTION(AppError, dialogs.openFile(file)); }},
        {"save file", [&] { QVERIFY_THROWS_EXCEPTION(AppError, dialogs.saveFile(file)); }},
    };
    raise.at(kind)();

    QVERIFY2(!shownClass.isEmpty(), "no box came up");
    // Centred on the window as far as the screen allows (a file dialog is wider than half the
    // window): the screen's edge moves it, never the screen's centre.
    QRect centred(QPoint(), shownAt.size());
    centred.moveCenter(window->frameGeometry().center());
    centred.moveLeft(std::max(screen.left(), std::min(centred.left(), screen.right() - centred.width() + 1)));
    centred.moveTop(std::max(screen.top(), std::min(centred.top(), screen.bottom() - centred.height() + 1)));
    QVERIFY2((shownAt.topLeft() - centred.topLeft()).manhattanLength() <= 2 &&
                 window->frameGeometry().contains(shownAt.center()),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5; centred on the window %6,%7; the screen's centre %8,%9")
                            .arg(shownClass)
                            .arg(shownAt.x()).arg(shownAt.y()).arg(shownAt.width()).arg(shownAt.height())
                            .arg(centred.x()).arg(centred.y())
                            .arg(screen.center().x()).arg(screen.center().y())));
    QCOMPARE(parent.data(), static_cast<QWidget *>(window));
}

void TestRealDialogs::fileDialogLeavesThePathToTheProgram_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("dialogsOwnBox");
    // The program asks "... Exists ... Click Yes to Replace the File." itself: the dialog must not
    // ask first.
    QTest::newRow("save onto an existing file") << true << false << true << false;
    // The import says "<path> not found!" itself.
    QTest::newRow("open a path that does not exist") << false << false << false << false;
    // Where the caller leaves it to the dialog, the dialog refuses on its own (so a box of the
    // dialog is seen when there is one).
    QTest::newRow("open a path that must exist") << false << true << false << true;
}

void TestRealDialogs::fileDialogLeavesThePathToTheProgram()
{
    QFETCH(bool, save);
    QFETCH(bool, mustExist);
    QFETCH(bool, exists);
    QFETCH(bool, dialogsOwnBox);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("carry.db"));
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an older export");
    }
    Dialogs::FileRequest request;
    request.title = QStringLiteral("WJVane Database Export");
    request.filter = QStringLiteral("All Files (*)");
    request.directory = dir.path();
    request.mustExist = mustExist;
    const std::unique_ptr<QFileDialog> dialog = RealDialogs::fileDialog(request, save);
    // The widget dialog, whose name box the test can type into; a native one takes the same options.
    dialog->setOption(QFileDialog::DontUseNativeDialog);

    BoxWatch watch;
    QTimer::singleShot(0, dialog.get(), [&] {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        // What the dialog's Open or Save button runs.
        QMetaObject::invokeMethod(dialog.get(), "accept", Qt::DirectConnection);
        // Still up after its own box: the operator gives up.
        if (dialog->isVisible())
            dialog->reject();
    });
    const int result = dialog->exec();

    if (dialogsOwnBox) {
        QCOMPARE(watch.texts.size(), 1);
        QCOMPARE(result, int(QDialog::Rejected));
    } else {
        QCOMPARE(watch.texts, QStringList());
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog->selectedFiles(), QStringList{path});
    }
}

void TestRealDialogs::passwordBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("answer"); // null: nothing (Cancel)
    QTest::newRow("OK") << "secret" << true << "secret";
    QTest::newRow("OK with nothing typed") << "" << true << "";
    QTest::newRow("Cancel") << "secret" << false << QString();
    // As the Save page's password box: at most 30 characters.
    QTest::newRow("40 typed, 30 taken") << QString(40, QLatin1Char('p')) << true << QString(30, QLatin1Char('p'));
}

void TestRealDialogs::passwordBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, answer);
    const Dialogs::Box box{QStringLiteral("This file is password protected. \r\n\r\nYou must enter the password "
                                          "to write over this file."),
                           QStringLiteral("WJVANE"), Dialogs::Buttons::OkCancel};
    QString title;
    QString text;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QTimer::singleShot(0, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        QVERIFY(shown);
        title = shown->windowTitle();
        text = shown->findChild<QLabel *>()->text();
        auto *entry = shown->findChild<QLineEdit *>(QStringLiteral("password"));
        echo = entry->echoMode();
        QTest::keyClicks(entry, typed);
        auto *buttons = shown->findChild<QDialogButtonBox *>();
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    RealDialogs dialogs;
    const std::optional<QString> result = dialogs.password(box, 30);
    QCOMPARE(result.has_value(), !answer.isNull());
    QCOMPARE(result.value_or(QString()), answer);
    QCOMPARE(title, QStringLiteral("WJVANE"));
    QCOMPARE(text, QStringLiteral("This file is password protected. \n\nYou must enter the password to write over "
                                  "this file."));
    QCOMPARE(echo, QLineEdit::Password);
}

QTEST_MAIN(TestRealDialogs)
#include "tst_ui_realdialogs.moc"
