// "Comm. Setup" is a tab of the Options page and of the Tools page: both show the one set of
// controls, wherever the operator meets them.

#include "ShellRig.h"

#include "link/pages/CommSetupWidget.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestCommSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void bothPagesShowTheOneCommSetup();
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

QTEST_MAIN(TestCommSetup)
#include "tst_shell_commsetup.moc"
