// The status lamp of the status bar follows status checking: green with "Status On", red with
// "Status Off", from the moment the window is up. While the line is down (its port closed by a
// failure) the lamp is red and the message panel says why, until a port opens again; then it says
// that the converter may not hold the panel's settings.

#include "ShellRig.h"

#include "link/LineStatus.h"
#include "link/pages/Lamp.h"
#include "ui/StatusPanel.h"
#include "ui/WidgetColors.h"

#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

using namespace jvane;
using namespace jvane::test;

class TestStatusLamp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void lampFollowsTheStatusButton_data();
    void lampFollowsTheStatusButton();
    void deadLineIsShownUntilAPortOpens_data();
    void deadLineIsShownUntilAPortOpens();
    void longTextsEndInAnEllipsis_data();
    void longTextsEndInAnEllipsis();
};

void TestStatusLamp::lampFollowsTheStatusButton_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("lampText");
    QTest::addColumn<QColor>("seen");
    QTest::newRow("as loaded") << 0 << "Status On" << "&H00FF00" << QColor(0, 255, 0);
    QTest::newRow("off") << 1 << "Status Off" << "&H0000FF" << QColor(255, 0, 0);
    QTest::newRow("on again") << 2 << "Status On" << "&H00FF00" << QColor(0, 255, 0);
    QTest::newRow("off again") << 3 << "Status Off" << "&H0000FF" << QColor(255, 0, 0);
}

void TestStatusLamp::lampFollowsTheStatusButton()
{
    QFETCH(int, clicks);
    QFETCH(QString, caption);
    QFETCH(QString, lampText);
    QFETCH(QColor, seen);
    ShellRig rig;
    auto w = rig.loadedWindow();
    auto *button = w->findChild<QPushButton *>(QStringLiteral("cmdTimer7OnOff"));
    auto *lamp = w->findChild<Lamp *>(QStringLiteral("RunBar_2"));
    QVERIFY(button && lamp);
    // Beside its label, in the status bar with the message and file panels.
    auto *label = w->findChild<QLabel *>(QStringLiteral("lblStatusLamp"));
    QCOMPARE(label->text(), QStringLiteral("Status"));
    QVERIFY(lamp->isVisible());
    QCOMPARE(lamp->parentWidget()->parentWidget(), w->Stat(1)->parentWidget());

    for (int i = 0; i < clicks; ++i)
        button->click();
    QCOMPARE(button->text(), caption);
    QCOMPARE(lamp->colorText(), lampText);
    const QImage picture = lamp->grab().toImage();
    QCOMPARE(picture.pixelColor(picture.rect().center()), seen);
}

enum class Failure { LineBreaks, PortWillNotOpen };

void TestStatusLamp::deadLineIsShownUntilAPortOpens_data()
{
    QTest::addColumn<Failure>("failure");
    // Clicks on "Status On" / "Status Off" while the line is down.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("downText");
    // The lamp once port 1 has opened again: status checking's own colour.
    QTest::addColumn<QString>("lampAfter");
    // The panel then: the step that sends the settings under the mode and status checking in force.
    QTest::addColumn<QString>("backText");
    const QString broken = QStringLiteral("Message: Line down: the serial device went away");
    QTest::newRow("line breaks") << Failure::LineBreaks << 0 << broken << "&H00FF00" << LineStatus::BackText;
    QTest::newRow("line breaks, status off and on again")
        << Failure::LineBreaks << 2 << broken << "&H00FF00" << LineStatus::BackText;
    QTest::newRow("line breaks, status off")
        << Failure::LineBreaks << 1 << broken << "&H0000FF" << LineStatus::BackTextLocalFirst;
    QTest::newRow("port will not open at load") << Failure::PortWillNotOpen << 0
                                                << "Message: Line down: Port already open" << "&H00FF00"
                                                << LineStatus::BackText;
}

void TestStatusLamp::deadLineIsShownUntilAPortOpens()
{
    QFETCH(Failure, failure);
    QFETCH(int, clicks);
    QFETCH(QString, downText);
    QFETCH(QString, lampAfter);
    QFETCH(QString, backText);
    ShellRig rig;
    rig.dialogs.answer(Dialogs::Answer::Ok);
    if (failure == Failure::PortWillNotOpen)
        rig.port.setRefusedPorts({1});
    auto w = rig.loadedWindow();
    auto *button = w->findChild<QPushButton *>(QStringLiteral("cmdTimer7OnOff"));
    auto *lamp = w->findChild<Lamp *>(QStringLiteral("RunBar_2"));
    auto *comPort1 = w->findChild<QPushButton *>(QStringLiteral("cmdComPort_1"));
    QVERIFY(button && lamp && comPort1);
    if (failure == Failure::LineBreaks) {
        // A reply was shown: the panel must not go on showing it for the dead line.
        QVERIFY(w->Stat(1)->text().startsWith(QLatin1String("Message: 20")));
        rig.port.hangUp(QStringLiteral("the serial device went away"));
    }
    QVERIFY(!rig.port.portOpen());

    for (int i = 0; i < clicks; ++i)
        button->click();
    // Status checks come due and the mode's own painting runs: the line stays shown down.
    rig.clock.advance(12.0);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(w->Stat(1)->text(), downText);
    QVERIFY(w->Stat(1)->toolTip().startsWith(downText));
    QCOMPARE(lamp->colorText(), QStringLiteral("&H0000FF"));
    QImage picture = lamp->grab().toImage();
    QCOMPARE(picture.pixelColor(picture.rect().center()), QColor(255, 0, 0));

    // A port opens again: the normal lamp comes back, and the panel says what the line's
    // absence may have cost.
    rig.port.setRefusedPorts({});
    comPort1->click();
    QVERIFY(rig.port.portOpen());
    QCOMPARE(w->Stat(1)->text(), backText);
    QCOMPARE(w->Stat(1)->toolTip(), backText);
    QCOMPARE(lamp->colorText(), lampAfter);
    picture = lamp->grab().toImage();
    QCOMPARE(picture.pixelColor(picture.rect().center()), colorFromText(lampAfter));
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

enum class Shown { LineDown, LineBack, LineBackUnderRemote, FileName, Reply };

void TestStatusLamp::longTextsEndInAnEllipsis_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::newRow("line down")
        << Shown::LineDown << "Stat_1"
        << "Message: Line down: the serial device went away (unplugged, switched off, or its other end hung up)"
        << true;
    QTest::newRow("line back") << Shown::LineBack << "Stat_1" << LineStatus::BackText << true;
    QTest::newRow("line back under Remote Control")
        << Shown::LineBackUnderRemote << "Stat_1" << LineStatus::BackTextLocalFirst << true;
    QTest::newRow("long file name") << Shown::FileName << "Stat_2"
                                    << "File: Studio A evening news, second camera, wide lens, after the refit" << true;
    QTest::newRow("reply that fits") << Shown::Reply << "Stat_1"
                                     << "Message: 200" << false;
}

// A text wider than its panel is shown up to its last whole word that fits, then "…"; the tool
// tip the operator gets over the panel holds the whole text (with the line's hint where it has
// one). A text that fits is shown whole. Where JVANE_SCREENSHOT_DIR names a folder, a picture of
// the status bar with each text goes there.
void TestStatusLamp::longTextsEndInAnEllipsis()
{
    QFETCH(Shown, shown);
    QFETCH(QString, panel);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    ShellRig rig;
    rig.dialogs.answer(Dialogs::Answer::Ok);
    auto w = rig.loadedWindow();
    auto *label = w->findChild<StatusPanel *>(panel);
    QVERIFY(label && label->isVisible());
    switch (shown) {
    case Shown::LineDown:
        rig.port.hangUp(
            QStringLiteral("the serial device went away (unplugged, switched off, or its other end hung up)"));
        break;
    case Shown::LineBack:
    case Shown::LineBackUnderRemote:
        rig.port.hangUp(QStringLiteral("the serial device went away"));
        if (shown == Shown::LineBackUnderRemote)
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdControl_1")), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdComPort_1")), Qt::LeftButton);
        break;
    case Shown::FileName:
        w->showFileStatus(text.mid(6));
        break;
    case Shown::Reply:
        break;
    }
    QCoreApplication::processEvents();
    QCOMPARE(label->text(), text);
    // Wider than the panel, or not, as drawn at the window's size.
    QCOMPARE(label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width(), cut);

    const QString drawn = label->shownText();
    if (cut) {
        QVERIFY2(drawn.endsWith(QStringLiteral("\u2026")), qPrintable(drawn));
        const QString kept = drawn.chopped(1);
        // Whole words: what is kept is the start of the text, and the text goes on with a blank.
        QVERIFY2(text.startsWith(kept) && text.at(kept.size()) == QLatin1Char(' '), qPrintable(drawn));
        QVERIFY(kept.size() > 20);
        QVERIFY(label->fontMetrics().horizontalAdvance(drawn) <= label->contentsRect().width());
    } else {
        QCOMPARE(drawn, text);
    }

    const QPoint middle = label->rect().center();
    QHelpEvent help(QEvent::ToolTip, middle, label->mapToGlobal(middle));
    QCoreApplication::sendEvent(label, &help);
    if (cut) {
        QVERIFY2(QToolTip::isVisible() && QToolTip::text().startsWith(text), qPrintable(QToolTip::text()));
    } else {
        QVERIFY(!QToolTip::isVisible() || QToolTip::text().contains(text));
    }
    QToolTip::hideText();

    if (const QString dir = qEnvironmentVariable("JVANE_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QVERIFY(QDir().mkpath(dir));
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        QVERIFY(label->parentWidget()->grab().save(QStringLiteral("%1/statusbar-%2.png").arg(dir, name)));
    }
}

QTEST_MAIN(TestStatusLamp)
#include "tst_shell_statuslamp.moc"
