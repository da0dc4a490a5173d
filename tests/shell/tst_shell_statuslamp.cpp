// The status lamp of the status bar follows status checking: green with "Status On", red with
// "Status Off", from the moment the window is up.

#include "ShellRig.h"

#include "link/pages/Lamp.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestStatusLamp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void lampFollowsTheStatusButton_data();
    void lampFollowsTheStatusButton();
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

QTEST_MAIN(TestStatusLamp)
#include "tst_shell_statuslamp.moc"
