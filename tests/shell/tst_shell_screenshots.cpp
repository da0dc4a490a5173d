// Screenshot runs answer their own boxes: with the default button, photographed and listed, and
// never for ever.

#include "common/AppError.h"
#include "shell/ScreenshotDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace jvane;
using Answer = Dialogs::Answer;
using Buttons = Dialogs::Buttons;

// Each test gives ScreenshotDialogs its own QTemporaryDir, so the pictures and box list of one
// test never show up in another.
class TestScreenshots : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boxesGetTheirDefaultButton_data();
    void boxesGetTheirDefaultButton();
    void aBoxThatKeepsComingBackIsAnsweredNo_data();
    void aBoxThatKeepsComingBackIsAnsweredNo();
    void fileDialogsAreCancelled();
    void listIsThereAndFreshForEveryRun();
};

void TestScreenshots::boxesGetTheirDefaultButton_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("listed");
    // The message's "\r" comes out as "\n" in boxes.txt, each entry ends with a blank line, and
    // the first picture is named box_01.png.
    QTest::newRow("OK") << Buttons::Ok << Answer::Ok << "box_01.png \"WJVANE\", answered OK:\nError: x\nSource:MSComm\n\n";
    QTest::newRow("OK / Cancel") << Buttons::OkCancel << Answer::Ok
                                 << "box_01.png \"WJVANE\", answered OK:\nError: x\nSource:MSComm\n\n";
    QTest::newRow("Yes / No") << Buttons::YesNo << Answer::Yes
                              << "box_01.png \"WJVANE\", answered Yes:\nError: x\nSource:MSComm\n\n";
    QTest::newRow("Yes / No / Cancel") << Buttons::YesNoCancel << Answer::Yes
                                       << "box_01.png \"WJVANE\", answered Yes:\nError: x\nSource:MSComm\n\n";
    QTest::newRow("Retry / Cancel") << Buttons::RetryCancel << Answer::Retry
                                    << "box_01.png \"WJVANE\", answered Retry:\nError: x\nSource:MSComm\n\n";
}

void TestScreenshots::boxesGetTheirDefaultButton()
{
    QFETCH(Buttons, buttons);
    QFETCH(Answer, answer);
    QFETCH(QString, listed);
    QTemporaryDir folder;
    ScreenshotDialogs dialogs(folder.path());
    // The returned answer is the set's default button: OK for Ok and OkCancel, Yes for YesNo and
    // YesNoCancel, Retry for RetryCancel.
    QCOMPARE(dialogs.message(QStringLiteral("Error: x\rSource:MSComm"), QStringLiteral("WJVANE"), buttons), answer);
    QCOMPARE(dialogs.pictures(), 1);
    const QImage picture(folder.filePath(QStringLiteral("box_01.png")));
    QVERIFY(!picture.isNull());
    // The size bounds make a near-empty capture fail, not just a missing file.
    QVERIFY(picture.width() > 100 && picture.height() > 50);
    QFile list(folder.filePath(QStringLiteral("boxes.txt")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(list.readAll()), listed);
}

void TestScreenshots::aBoxThatKeepsComingBackIsAnsweredNo_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QList<Answer>>("answers");
    // The same text shown again keeps getting the default for two showings, then No from the third
    // on. A set without No, such as RetryCancel, gets Cancel instead.
    QTest::newRow("time-out box: Retry twice, then go on without the converter")
        << Buttons::YesNoCancel << QList<Answer>{Answer::Yes, Answer::Yes, Answer::No, Answer::No};
    QTest::newRow("Retry / Cancel: then as Esc") << Buttons::RetryCancel
                                                 << QList<Answer>{Answer::Retry, Answer::Retry, Answer::Cancel};
}

void TestScreenshots::aBoxThatKeepsComingBackIsAnsweredNo()
{
    QFETCH(Buttons, buttons);
    QFETCH(QList<Answer>, answers);
    QTemporaryDir folder;
    ScreenshotDialogs dialogs(folder.path());
    for (qsizetype i = 0; i < answers.size(); ++i)
        QCOMPARE(dialogs.message(QStringLiteral("Communication problem"), QStringLiteral("WJVANE"), buttons),
                 answers.at(i));
    // Another box between two showings starts the count again.
    QCOMPARE(dialogs.message(QStringLiteral("Something else"), QStringLiteral("WJVANE"), Buttons::Ok), Answer::Ok);
    // Because a different box came in between, the count has restarted and the first answer is
    // given again.
    QCOMPARE(dialogs.message(QStringLiteral("Communication problem"), QStringLiteral("WJVANE"), buttons),
             answers.constFirst());
    // One picture per showing: the looped showings, the "Something else" box and this last one,
    // hence answers.size() + 2.
    QCOMPARE(dialogs.pictures(), answers.size() + 2);
}

void TestScreenshots::fileDialogsAreCancelled()
{
    QTemporaryDir folder;
    ScreenshotDialogs dialogs(folder.path());
    try {
        // A cancelled open dialog throws AppError with errc::Cancelled rather than returning an
        // empty name; QFAIL is reached only if nothing is thrown.
        dialogs.openFile({QStringLiteral("WJVane Database Import"), QString(), QString(), QString(), true});
        QFAIL("the open dialog was not cancelled");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), errc::Cancelled);
    }
    // The save dialog, even with default options, throws AppError as well; its number is not
    // checked here.
    QVERIFY_THROWS_EXCEPTION(AppError, dialogs.saveFile({}));
}

// A run without boxes still leaves its list, empty; a run into a folder used before lists only
// its own boxes.
void TestScreenshots::listIsThereAndFreshForEveryRun()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shots/boxes.txt"));
    {
        // The first object ends with this block, so the size check below reads only what the first
        // run left behind.
        ScreenshotDialogs first(folder.filePath(QStringLiteral("shots")));
        first.message(QStringLiteral("Error: x\rSource:MSComm"), QStringLiteral("WJVANE"), Buttons::Ok);
    }
    QVERIFY(QFileInfo(path).size() > 0);
    // Constructing the second object over the same folder empties the list at once, before any box
    // is shown, so the file exists with size 0.
    ScreenshotDialogs second(folder.filePath(QStringLiteral("shots")));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

QTEST_MAIN(TestScreenshots)
#include "tst_shell_screenshots.moc"
