#include "ui/RealDialogs.h"

#include "common/AppError.h"
#include "shell/Application.h"
#include "support/PanelRig.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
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
    void longWordsWrapInsideTheBox_data();
    void longWordsWrapInsideTheBox();
    void copyGivesTheTextAsRead_data();
    void copyGivesTheTextAsRead();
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

namespace {

// A path of short folders, and one whose folder name is longer than any line (as a backup tool
// names them): 300 characters without a space.
QString pathOfShortFolders()
{
    QString folders;
    while (folders.size() < 284)
        folders += QStringLiteral("/Exported_settings_of_the_studio_floor");
    return folders.left(284) + QStringLiteral("/WJVaneExport.db");
}

QString pathWithALongFolder()
{
    QString longFolder = QStringLiteral("/home/operator/");
    while (longFolder.size() < 284)
        longFolder += QStringLiteral("settings_of_studio_floor_A_");
    return longFolder.left(284) + QStringLiteral("/WJVaneExport.db");
}

// The label that shows a box's text.
QLabel *textLabel(const QWidget &box)
{
    QLabel *label = nullptr;
    for (QLabel *l : box.findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty())
            label = l;
    return label;
}

// The common error box of an export that could not write its file.
const QString exportError = QStringLiteral("Error: Path/File access error: %1 is read-only\rSource:ExportPresetFile");

} // namespace

void TestRealDialogs::longWordsWrapInsideTheBox_data()
{
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("text");
    const QString folders = pathOfShortFolders();
    const QString longFolder = pathWithALongFolder();
    for (const QString &path : {folders, longFolder}) {
        QCOMPARE(path.size(), 300);
        QVERIFY(!path.contains(QLatin1Char(' ')));
    }
    const QString &error = exportError;
    QTest::newRow("the export's path error: 300 characters of short folders") << false << error.arg(folders);
    QTest::newRow("the export's path error: 300 characters, one long folder") << false << error.arg(longFolder);
    QTest::newRow("a password box naming a long name")
        << true
        << QStringLiteral("The setting file \"%1\" is password protected. \r\n\r\nYou must enter the password to "
                          "write over this file.")
               .arg(QString(120, QLatin1Char('m')));
}

// A path or a name longer than a line is shown whole: every character is laid out inside the
// box, which stands on the screen; the text itself is the program's, unchanged.
void TestRealDialogs::longWordsWrapInsideTheBox()
{
    QFETCH(bool, password);
    QFETCH(QString, text);
    const Dialogs::Box box{text, QStringLiteral("WJVANE"), Dialogs::Buttons::Ok, Dialogs::Icon::None};
    std::unique_ptr<QDialog> dialog;
    if (password)
        dialog = RealDialogs::passwordBox(box, 30);
    else
        dialog = RealDialogs::messageBox(box);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QLabel *label = textLabel(*dialog);
    QVERIFY(label);

    // Every character of the text, the lines' ends as a box shows them.
    QCOMPARE(label->text().remove(QChar(0x200B)),
             QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Laid out as the label draws it, within the label, within the box, on the screen.
    const QRect inLabel = label->contentsRect();
    const QRect laidOut = QFontMetrics(label->font())
                              .boundingRect(inLabel, int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0),
                                            label->text());
    QVERIFY2(inLabel.contains(laidOut),
             qPrintable(QStringLiteral("the text takes %1 x %2 at %3,%4; the label has %5 x %6 at %7,%8")
                            .arg(laidOut.width()).arg(laidOut.height()).arg(laidOut.x()).arg(laidOut.y())
                            .arg(inLabel.width()).arg(inLabel.height()).arg(inLabel.x()).arg(inLabel.y())));
    const QRect labelInBox(label->mapTo(dialog.get(), QPoint()), label->size());
    QVERIFY2(dialog->rect().contains(labelInBox),
             qPrintable(QStringLiteral("the label %1 x %2 at %3,%4; the box %5 x %6")
                            .arg(labelInBox.width()).arg(labelInBox.height()).arg(labelInBox.x()).arg(labelInBox.y())
                            .arg(dialog->width()).arg(dialog->height())));
    QVERIFY(dialog->screen()->availableGeometry().width() >= dialog->frameGeometry().width());
}

void TestRealDialogs::copyGivesTheTextAsRead_data()
{
    QTest::addColumn<QString>("text");
    // The selection, as the operator makes it on what the box shows: from the start of the first
    // piece to the end of the second. Empty: nothing selected.
    QTest::addColumn<QString>("selectFrom");
    QTest::addColumn<QString>("selectTo");
    QTest::addColumn<QString>("copied");
    const QString title = QStringLiteral("WJVANE\n");
    const QString folders = pathOfShortFolders();
    const QString longFolder = pathWithALongFolder();
    const QString asRead = QStringLiteral("Error: Path/File access error: %1 is read-only\nSource:ExportPresetFile");
    QTest::newRow("an export's path error, nothing selected: the whole box")
        << exportError.arg(folders) << QString() << QString() << title + asRead.arg(folders);
    QTest::newRow("the same box with one long folder, nothing selected")
        << exportError.arg(longFolder) << QString() << QString() << title + asRead.arg(longFolder);
    QTest::newRow("the path of short folders selected after its first \"/\"")
        << exportError.arg(folders) << "Exported_settings_of" << "WJVaneExport.db" << folders.mid(1);
    QTest::newRow("the path with one long folder selected from \"operator\" to the end of the text")
        << exportError.arg(longFolder) << "operator" << "ExportPresetFile"
        << asRead.arg(longFolder).mid(asRead.arg(longFolder).indexOf(QLatin1String("operator")));
    QTest::newRow("a short question in two lines, nothing to break")
        << "Do you want to replace the file?\r\n\r\nClick Yes to Replace the File." << QString() << QString()
        << title + "Do you want to replace the file?\n\nClick Yes to Replace the File.";
    // A name of the operator's may hold what the box adds for wrapping (a zero-width space) and
    // other characters that look like nothing or like a space: each is the name's own and stays.
    const QString ownName = QStringLiteral("Studio\u200BFloor\u00A0A\u00ADB\tcam\u00E9ra_e\u0301_\U0001F3A5_"
                                           "the_longest_setting_file_name_of_them_all_\u200B_2026");
    const QString ownText = QStringLiteral("The setting file \"%1\" is password protected.").arg(ownName);
    QTest::newRow("characters of the name's own, nothing selected")
        << ownText << QString() << QString() << title + ownText;
    QTest::newRow("characters of the name's own, the name selected")
        << ownText << "Studio" << "2026" << ownName;
}

// The copy key on a box gives the text as the operator reads it: the whole box (its title, then
// its text) with nothing selected, else the selection; never a break added for wrapping, never a
// character of the text lost.
void TestRealDialogs::copyGivesTheTextAsRead()
{
    QFETCH(QString, text);
    QFETCH(QString, selectFrom);
    QFETCH(QString, selectTo);
    QFETCH(QString, copied);
    const std::unique_ptr<QMessageBox> box =
        RealDialogs::messageBox(Dialogs::Box{text, QStringLiteral("WJVANE"), Dialogs::Buttons::OkCancel});
    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QLabel *label = textLabel(*box);
    QVERIFY(label);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("what the clipboard held"));

    QWidget *keyTo = box->focusWidget();
    if (!selectFrom.isEmpty()) {
        const int from = int(label->text().indexOf(selectFrom));
        const int to = int(label->text().indexOf(selectTo, from)) + int(selectTo.size());
        QVERIFY(from >= 0 && to > from);
        label->setSelection(from, to - from);
        QVERIFY(label->hasSelectedText());
        // A selection made with the mouse gives the label the keyboard.
        label->setFocus(Qt::MouseFocusReason);
        keyTo = label;
    }
    QVERIFY(keyTo);
    QTest::keyClick(keyTo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), copied);
    // The box is still up: the key copied, nothing else.
    QVERIFY(box->isVisible());
}

QTEST_MAIN(TestRealDialogs)
#include "tst_ui_realdialogs.moc"
