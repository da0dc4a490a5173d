#include "ui/RealDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace jvane;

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
    void fileDialogLeavesThePathToTheProgram_data();
    void fileDialogLeavesThePathToTheProgram();
    void passwordBox_data();
    void passwordBox();
};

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
