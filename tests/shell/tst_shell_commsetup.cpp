// "Comm. Setup" is a tab of the Options page and of the Tools page: both show the one set of
// controls, wherever the operator meets them.

#include "ShellRig.h"

#include "link/pages/CommSetupWidget.h"
#include "link/pages/Lamp.h"
#include "storage/pages/FilePage.h"
#include "shell/ColorSchemes.h"
#include "ui/WidgetColors.h"

#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestCommSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void bothPagesShowTheOneCommSetup();
    void bothPagesDrawItAlike_data();
    void bothPagesDrawItAlike();
    void modeLampShowsTheModeFromTheStart_data();
    void modeLampShowsTheModeFromTheStart();
};

void TestCommSetup::bothPagesShowTheOneCommSetup()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    QCOMPARE(w->findChildren<CommSetupWidget *>().size(), 1);
    auto *options = w->findChild<QTabWidget *>(QStringLiteral("tabOptions"));
    QWidget *optionsTab = options->widget(1);
    QWidget *toolsTab = w->vsTabTools()->widget(2);
    QCOMPARE(options->tabText(1), QStringLiteral("Comm. Setup"));
    auto *status = w->findChild<QPushButton *>(QStringLiteral("cmdTimer7OnOff"));
    auto *upgrade = w->findChild<QGroupBox *>(QStringLiteral("Frame_24"));
    auto *com2 = w->findChild<QPushButton *>(QStringLiteral("cmdComPort_2"));

    // On the Options page: its tab holds the controls, and they work from there.
    w->cmdMain_Click(2);
    options->setCurrentIndex(1);
    QCoreApplication::processEvents();
    for (QWidget *control : {static_cast<QWidget *>(status), static_cast<QWidget *>(upgrade),
                             static_cast<QWidget *>(com2)}) {
        QVERIFY2(optionsTab->isAncestorOf(control), qPrintable(control->objectName()));
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
    }
    QCOMPARE(upgrade->title(), QStringLiteral("Upgrade Control Module Flash"));
    status->click();
    QCOMPARE(status->text(), QStringLiteral("Status Off"));

    // Back on the Tools page: the same controls, in the state the Options page left them.
    w->cmdMain_Click(3);
    w->vsTabTools()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QVERIFY(toolsTab->isAncestorOf(status) && toolsTab->isAncestorOf(upgrade));
    QVERIFY(status->isVisible() && upgrade->isVisible());
    QCOMPARE(status->text(), QStringLiteral("Status Off"));
    QVERIFY(!optionsTab->isAncestorOf(status));

    // And on the Options page again.
    w->cmdMain_Click(2);
    QVERIFY(optionsTab->isAncestorOf(status));
    QCOMPARE(w->findChildren<CommSetupWidget *>().size(), 1);
}

void TestCommSetup::bothPagesDrawItAlike_data()
{
    QTest::addColumn<int>("scheme");
    for (int scheme = 0; scheme < 3; ++scheme)
        QTest::addRow("scheme %d", scheme) << scheme;
}

// The tab's empty room, right of the frames and below them, is the page's background on either
// page (the Options page once drew it white, where its "Com Port" title could not be read).
void TestCommSetup::bothPagesDrawItAlike()
{
    QFETCH(int, scheme);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->cmdMain_Click(1);
    QTest::mouseClick(w->filePage()->optColors(scheme), Qt::LeftButton);
    // The scheme's background as the window draws it (darkened until its labels read).
    const QColor background = w->palette().color(QPalette::Window);
    QCOMPARE(backColor(w.get()), colorFromText(colorSchemeValues(scheme).BackgroundColor));
    auto *ports = w->findChild<QGroupBox *>(QStringLiteral("fraComPort"));
    const auto emptyRoom = [&](int page, QTabWidget *tabs, int tab) {
        w->cmdMain_Click(page);
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QWidget *content = tabs->currentWidget();
        const QImage picture = content->grab().toImage();
        // Beside the port frame, and in the tab's last corner.
        const QPoint besidePorts = ports->mapTo(content, QPoint(ports->width() / 2, ports->height() + 4));
        return QList<QColor>{picture.pixelColor(besidePorts),
                             picture.pixelColor(picture.width() - 3, picture.height() - 3)};
    };
    QCOMPARE(emptyRoom(3, w->vsTabTools(), 2), (QList<QColor>{background, background}));
    QCOMPARE(emptyRoom(2, w->tabOptions(), 1), (QList<QColor>{background, background}));
}

void TestCommSetup::modeLampShowsTheModeFromTheStart_data()
{
    QTest::addColumn<bool>("portThere");
    QTest::addColumn<QString>("lamp");
    QTest::newRow("Local Control") << true << "&H00FF00";
    QTest::newRow("no port: Remote Control") << false << "&H0000FF";
}

void TestCommSetup::modeLampShowsTheModeFromTheStart()
{
    QFETCH(bool, portThere);
    QFETCH(QString, lamp);
    ShellRig rig;
    if (!portThere) {
        rig.port.setExistingPorts({2});
        rig.dialogs.answer(Dialogs::Answer::Ok);
    }
    auto w = rig.loadedWindow();
    QCOMPARE(w->state().ControlMode, portThere ? 0 : 1);
    auto *runBar = w->findChild<Lamp *>(QStringLiteral("RunBar_1"));
    QVERIFY(runBar);
    QCOMPARE(runBar->colorText(), lamp);
    QCOMPARE(runBar->palette().color(QPalette::Window), colorFromText(lamp));
}

QTEST_MAIN(TestCommSetup)
#include "tst_shell_commsetup.moc"
