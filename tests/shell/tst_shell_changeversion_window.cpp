/*
 * Checks the Change Version entry inside the full main window that ShellRig builds. The tests
 * cover where the entry sits, how showing the Options panel empties it and draws a challenge, how
 * the on-screen keyboard types into it, and how branding hides it for models other than 1.
 * FixedRandom replaces the window's random source where a test needs a known challenge; it hands
 * out its queued values in order and then 0.5.
 */
#include "ShellRig.h"

#include "common/RandomSource.h"
#include "shell/Branding.h"
#include "shell/ChangeVersionWidget.h"
#include "storage/pages/FilePage.h"
#include "shell/ImageList.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

class FixedRandom : public RandomSource {
public:
    double next() override { return values.isEmpty() ? 0.5 : values.takeFirst(); }
    QList<double> values;
};

} // namespace

class TestChangeVersionWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entryLivesInTheOptionsPanel();
    void typedWithTheOnScreenKeyboard();
    void brandingHidesTheEntryForOtherModels_data();
    void brandingHidesTheEntryForOtherModels();
};

void TestChangeVersionWindow::entryLivesInTheOptionsPanel()
{
    ShellRig rig;
    FixedRandom random;
    random.values = {0.185, 0.5};
    ShellServices services = rig.services();
    // The random source is swapped in the services before they are passed to the window, so every
    // challenge this window draws comes from the queue.
    services.random = &random;
    frmJVaneLux w(services, ShellRig::startupState());
    w.Form_Load();
    w.show();
    ChangeVersionWidget *entry = w.changeVersion();
    QVERIFY(entry);
    // The entry must sit inside panel 3 of the File page, the Options panel.
    QVERIFY(w.filePage()->panel(3)->isAncestorOf(entry));
    QCOMPARE(w.state().ServiceCode, QStringLiteral("47305816"));

    // Showing the Options panel empties the entries and draws a challenge.
    entry->txt204a()->setText(QStringLiteral("9"));
    entry->txt204b()->setText(QStringLiteral("x"));
    // Page 1 is opened, then File panel 3. Showing that panel draws challenge 37 from 0.185 and
    // replaces ServiceCode with that challenge's answer, so the default code stops matching.
    w.cmdMain_Click(1);
    w.filePage()->cmdFile_Click(3);
    QVERIFY(entry->isVisible());
    QCOMPARE(entry->txt204c()->text(), QStringLiteral("37"));
    QCOMPARE(entry->txt204a()->text(), QString());
    QCOMPARE(entry->txt204b()->text(), QString());
    QVERIFY(w.state().ServiceCode != QStringLiteral("47305816"));

    // The default code no longer opens it; the challenge's answer does.
    entry->txt204a()->setText(QStringLiteral("9"));
    entry->txt204b()->setText(QStringLiteral("47305816"));
    rig.dialogs.answer(Dialogs::Answer::Ok);
    entry->cmdChangeJvaneVer()->click();
    QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("wrong password")});
    QVERIFY(w.state().ModuleConfig != 9);

    // Showing the panel again draws a fresh challenge, and ServiceCode now holds its answer, which
    // is typed as the code.
    w.filePage()->cmdFile_Click(3);
    const QString nextAnswer = w.state().ServiceCode;
    entry->txt204a()->setText(QStringLiteral("9"));
    entry->txt204b()->setText(nextAnswer);
    entry->cmdChangeJvaneVer()->click();
    QCOMPARE(w.state().ModuleConfig, 9);
    QVERIFY(w.isWindowEnabled());
    // After Save_Screen, the initial recordset must hold configuration 9.
    w.Save_Screen();
    QCOMPARE(w.screenState().InitialRecordset().value(QStringLiteral("Jvane_version")).toInt(), 9);
}

// Sending a FocusOut to a box sets the window's KeyboardTarget, which decides which box the
// on-screen keyboard writes to. WriteText then takes one character at a time, and the word Enter
// acts as the button.
void TestChangeVersionWindow::typedWithTheOnScreenKeyboard()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    ChangeVersionWidget *entry = w->changeVersion();
    w->cmdMain_Click(1);
    w->filePage()->cmdFile_Click(3);
    const auto target = [&](QLineEdit *box) {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(box, &out);
    };
    const auto type = [&](const QString &text) {
        for (const QChar ch : text)
            w->WriteText(QString(ch));
    };

    // Enter does nothing while the button is still disabled.
    target(entry->txt204a());
    QCOMPARE(w->state().KeyboardTarget, QStringLiteral("VerChangeA"));
    type(QStringLiteral("9"));
    QCOMPARE(entry->txt204a()->text(), QStringLiteral("9"));
    w->WriteText(QStringLiteral("Enter"));
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QVERIFY(w->state().ModuleConfig != 9);

    target(entry->txt204b());
    QCOMPARE(w->state().KeyboardTarget, QStringLiteral("VerChangeB"));
    // The code typed is the window's current ServiceCode, which is the answer to the challenge
    // drawn when the Options panel was shown, so no box appears.
    type(w->state().ServiceCode);
    QVERIFY(entry->cmdChangeJvaneVer()->isEnabled());
    w->WriteText(QStringLiteral("Enter"));
    QCOMPARE(w->state().ModuleConfig, 9);
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

void TestChangeVersionWindow::brandingHidesTheEntryForOtherModels_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("offered");
    QTest::newRow("J Vane") << 1 << true;
    QTest::newRow("M Vane") << 2 << false;
    QTest::newRow("Kiv2") << 3 << false;
}

// Branding is applied to an already loaded window with an empty image list. Only model 1 keeps the
// two boxes and the button, and the challenge box stays shown for all three models.
void TestChangeVersionWindow::brandingHidesTheEntryForOtherModels()
{
    QFETCH(int, model);
    QFETCH(bool, offered);
    ShellRig rig;
    rig.rgbSourceOnInput(); // the Kiv2's first start is on its RGB input
    auto w = rig.loadedWindow(ShellRig::startupState(QStringLiteral("WJVane"), model));
    BrandMainForm(*w, ImageList(), model);
    ChangeVersionWidget *entry = w->changeVersion();
    QCOMPARE(entry->txt204a()->isHidden(), !offered);
    QCOMPARE(entry->txt204b()->isHidden(), !offered);
    QCOMPARE(entry->cmdChangeJvaneVer()->isHidden(), !offered);
    QVERIFY(!entry->txt204c()->isHidden());
}

QTEST_MAIN(TestChangeVersionWindow)
#include "tst_shell_changeversion_window.moc"
