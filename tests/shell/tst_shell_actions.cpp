// The converter actions' controls in the main window: where they sit, what a click sends, and
// the test patterns' lock-out as the operator sees it.

#include "link/StatusTimer.h"
#include "shell/ShellRig.h"
#include "storage/pages/FilePage.h"
#include "ui/WidgetColors.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

// Each test builds its own ShellRig and loaded window, so nothing carries over between rows. The
// converter's record is cleared just before the step under test, so index 0 of received() is the
// first line that step sent.
class TestShellActions : public QObject {
    Q_OBJECT

private:
    // Looks a control up by object name anywhere under the window. On a miss it warns with the
    // name and returns null, so a later failed check can be traced to the missing name.
    template <typename T>
    static T *child(frmJVaneLux &w, const QString &name)
    {
        T *c = w.findChild<T *>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    // QAbstractButton::click does nothing on a disabled button, so the enabled check turns a
    // silent no-op into a failure that names the button.
    static void click(frmJVaneLux &w, const QString &name)
    {
        QPushButton *b = child<QPushButton>(w, name);
        QVERIFY(b);
        QVERIFY2(b->isEnabled(), qPrintable(name));
        b->click();
    }

private Q_SLOTS:
    // The panel's style is set once, before any window of any test is built.
    void initTestCase() { useFusion(); }

    // Each row names a button, a frame that must enclose it at some depth, and its exact caption.
    // The caption includes the & mnemonic markers and the padded spaces of the Bump caption.
    void controlsSitInTheirFrames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Test Pattern") << "cmdPattern" << "fraSourceVideo" << "Test Pattern";
        QTest::newRow("Freeze") << "cmdFreeze" << "fraSourceVideo" << "Freeze";
        QTest::newRow("Reset!") << "cmdReset_1" << "fraSourceVideo" << "Reset!";
        QTest::newRow("save Default") << "cmdPreset_0" << "fraSaveHardwarePresets" << "Default";
        QTest::newRow("recall slot 3") << "cmdPreset_7" << "fraRecallHardwarePresets" << "Preset &3";
        QTest::newRow("recall zoom 1") << "cmdPreset_8" << "fraRecallZoomPresets" << "Preset &1";
        QTest::newRow("save zoom 8") << "cmdPreset_23" << "fraSaveZoomPresets" << "Preset &8";
        QTest::newRow("Bump") << "cmdBump" << "pic_12" << "  Bump    3/2  ";
    }
    void controlsSitInTheirFrames()
    {
        QFETCH(QString, control);
        QFETCH(QString, frame);
        QFETCH(QString, caption);
        ShellRig rig;
        auto w = rig.loadedWindow();
        QPushButton *b = child<QPushButton>(*w, control);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        QWidget *parent = b->parentWidget();
        // Walks up the whole parent chain rather than only the direct parent, so a button inside
        // nested group boxes or layout widgets still counts. The walk ends at null only when no
        // ancestor carries the frame's name.
        while (parent && parent->objectName() != frame)
            parent = parent->parentWidget();
        QVERIFY2(parent, qPrintable(control + " is not in " + frame));
    }

    // Turning the pattern on must send pat.enable=1; first, open the list at its first entry, and
    // lock some pages and video controls while stopping the status timer. Turning it off reverses
    // all of that, queries system.config?, and leaves the window on page 0.
    void patternsLockAndFreeTheWindow()
    {
        ShellRig rig;
        auto w = rig.loadedWindow();
        // Page 3 is where the pattern, freeze and reset buttons are clicked from.
        w->cmdMain_Click(3);
        click(*w, QStringLiteral("cmdPattern"));
        QCOMPARE(rig.converter.received().value(0), QStringLiteral("pat.enable=1;"));
        auto *list = child<QComboBox>(*w, QStringLiteral("cmbPattern"));
        QVERIFY(list->isEnabled());
        QCOMPARE(list->currentText(), QStringLiteral("100% Color Bars"));
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("lblVidIn"))->text(), QStringLiteral("Internal Patterns"));
        // Between them the two lists name pages 0 to 15, each once, so every page button's state
        // is checked while the pattern is on.
        for (int page : {1, 2, 4, 8, 10, 11, 15})
            QVERIFY2(!w->cmdMain(page)->isEnabled(), qPrintable(QString::number(page)));
        for (int page : {0, 3, 5, 6, 7, 9, 12, 13, 14})
            QVERIFY2(w->cmdMain(page)->isEnabled(), qPrintable(QString::number(page)));
        for (const char *name : {"cmdFreeze", "cmdReset_1", "cmdInitialize", "cmdRGBHDSync_0", "cmdRGBHDSync_1",
                                 "Frame_21", "Frame_22", "Frame_23", "Frame_24", "Frame_26"})
            QVERIFY2(!child<QWidget>(*w, QString::fromLatin1(name))->isEnabled(), name);
        // With the pattern on, the status timer is stopped, while the window itself stays enabled.
        QVERIFY(!w->link().statusTimer().isActive());
        QVERIFY(w->isWindowEnabled());

        // The operator picks a pattern from the list.
        rig.converter.clearReceived();
        // setCurrentIndex alone does not emit activated, which Qt raises only for the user's
        // choice, so the signal is emitted by hand to stand for the operator's pick. Index 2 goes
        // out as one DO/{...}! block.
        list->setCurrentIndex(2);
        Q_EMIT list->activated(2);
        QCOMPARE(rig.converter.received(), QStringList{"DO/{pat.a=2;pat.pattern=0;}!"});

        rig.converter.clearReceived();
        click(*w, QStringLiteral("cmdPattern"));
        QCOMPARE(rig.converter.received().value(0), QStringLiteral("pat.enable=0;"));
        // Only the first line's position is fixed. system.config? is looked for anywhere in what
        // followed.
        QVERIFY(rig.converter.received().contains(QStringLiteral("system.config?")));
        QVERIFY(!list->isEnabled());
        QCOMPARE(list->currentText(), QString());
        // Unlike the partial lists above, every page must be enabled again once the pattern is
        // off.
        for (int page = 0; page < frmJVaneLux::PageCount; ++page)
            QVERIFY2(w->cmdMain(page)->isEnabled(), qPrintable(QString::number(page)));
        for (const char *name : {"cmdFreeze", "cmdReset_1", "cmdInitialize", "cmdRGBHDSync_0", "cmdRGBHDSync_1",
                                 "Frame_21", "Frame_22", "Frame_23", "Frame_24", "Frame_26"})
            QVERIFY2(child<QWidget>(*w, QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(w->link().statusTimer().isActive());
        // Leaving the pattern returns the window to page 0, whichever page it was on before.
        QCOMPARE(w->CurrentPage(), 0);
    }

    // Each row gives the page to open first, the button to click, and the exact first line it must
    // send. The comparison is case-sensitive, so "Do/" for the zoom preset and "DO/" for the
    // pattern list are each pinned as spelled.
    void clicksReachTheConverter_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("first");
        QTest::newRow("Freeze") << 3 << "cmdFreeze" << "freeze!";
        QTest::newRow("Reset!") << 3 << "cmdReset_1" << "reset!";
        QTest::newRow("Bump") << 12 << "cmdBump" << "bump!";
        QTest::newRow("recall hardware slot 1") << 1 << "cmdPreset_5" << "load/1!";
        QTest::newRow("recall zoom preset 1") << 4 << "cmdPreset_8"
                                              << "Do/{conv.zoom=1;conv.vscale=1;in.x=-6;in.y=0;out.x=-6;out.y=0;}!";
    }
    void clicksReachTheConverter()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, first);
        ShellRig rig;
        auto w = rig.loadedWindow();
        w->cmdMain_Click(page);
        rig.converter.clearReceived();
        click(*w, button);
        QCOMPARE(rig.converter.received().value(0), first);
        // No box may be raised and the window must stay enabled, so each of these clicks completes
        // without asking the operator.
        QVERIFY(rig.dialogs.boxes().isEmpty());
        QVERIFY(w->isWindowEnabled());
    }

    // The File page's Default panel: the eight hardware preset buttons are shown there and each
    // sends its slot; a save asks first and goes out on Yes.
    void hardwarePresetsOnTheDefaultPanel_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("sent");
        // Indices 0 to 3 save and 4 to 7 recall, with the slot being i % 4. For example, i = 6
        // gives slot 2, caption "Preset &2" and "load/2!", while i = 0 gives "Default" and
        // "save/0!".
        for (int i = 0; i < 8; ++i) {
            const int slot = i % 4;
            const QString caption = slot == 0 ? QStringLiteral("Default") : QStringLiteral("Preset &%1").arg(slot);
            const QString sent = (i < 4 ? QStringLiteral("save/%1!") : QStringLiteral("load/%1!")).arg(slot);
            QTest::addRow("cmdPreset_%d", i) << i << caption << sent;
        }
    }
    void hardwarePresetsOnTheDefaultPanel()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, sent);
        ShellRig rig;
        auto w = rig.loadedWindow();
        // Page 1, then the File page's fifth button, shows panel 4, which holds both hardware
        // preset frames.
        w->cmdMain_Click(1);
        w->filePage()->cmdFile_Click(4);
        QWidget *panel = w->filePage()->panel(4);
        QVERIFY(panel->isVisible());
        const auto buttons = panel->findChildren<QPushButton *>();
        // Exactly eight cmdPreset_ buttons may be visible here, which keeps the zoom preset
        // buttons of the same name pattern off this panel.
        QCOMPARE(std::count_if(buttons.begin(), buttons.end(),
                               [](QPushButton *b) { return b->objectName().startsWith("cmdPreset_") && b->isVisible(); }),
                 8);
        QGroupBox *frame = index < 4 ? w->filePage()->fraSaveHardwarePresets() : w->filePage()->fraRecallHardwarePresets();
        QCOMPARE(frame->title(), index < 4 ? QStringLiteral("Save Hardware Presets") : QStringLiteral("Recall Hardware Presets"));
        auto *b = frame->findChild<QPushButton *>(QStringLiteral("cmdPreset_%1").arg(index));
        QVERIFY(b);
        QVERIFY(b->isVisible());
        QCOMPARE(b->text(), caption);
        rig.converter.clearReceived();
        // Yes is queued before the click. Only a save raises a box to take it, which the box count
        // after the click checks: one for a save, none for a recall.
        rig.dialogs.answer(Dialogs::Answer::Yes);
        // A real mouse press and release on the button, rather than click(), so the click goes
        // through the widget's mouse handling.
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(rig.converter.received().value(0), sent);
        QCOMPARE(rig.dialogs.boxes().size(), index < 4 ? 1 : 0);
        QVERIFY(w->isWindowEnabled());
    }

    // The reset's search among the saved setting files, on the real database.
    void resetRecallsTheFileOfTheRgbSource_data()
    {
        // Each row lists a file's name, add_19, add_20 and Output_Format. The converter below
        // reports a 1344 by 806 source, Input_Format 20 and Out.format 10.
        QTest::addColumn<QList<QVariantList>>("files");  // name, add_19, add_20, Output_Format
        QTest::addColumn<QString>("recalled");
        const QVariant null;
        // add_19 1354 and add_20 796 are each 10 away from 1344 and 806, and the file is recalled.
        // In the next row, 1355 is 11 away and nothing is recalled.
        QTest::newRow("10 off matches") << QList<QVariantList>{{"Studio", 1354, 796, 10}} << "Studio";
        QTest::newRow("11 off does not") << QList<QVariantList>{{"Studio", 1355, 806, 10}} << QString();
        // Both rows lie within range ("beta" matches exactly), yet "Alpha" is the one expected, so
        // the choice goes by name rather than by closeness.
        QTest::newRow("first name, no case") << QList<QVariantList>{{"beta", 1344, 806, 10}, {"Alpha", 1340, 800, 10}}
                                             << "Alpha";
        QTest::newRow("empty totals never match") << QList<QVariantList>{{"Blank", null, null, 10}} << QString();
        QTest::newRow("other output standard") << QList<QVariantList>{{"HD 720", 1344, 806, 12}} << QString();
    }
    void resetRecallsTheFileOfTheRgbSource()
    {
        QFETCH(QList<QVariantList>, files);
        QFETCH(QString, recalled);
        ShellRig rig;
        for (const auto &[name, value] : {std::pair{"In.format", "20"}, {"In.totH", "1344"}, {"In.totV", "806"},
                                          {"Out.format", "10"}})
            rig.converter.setValue(QString::fromLatin1(name), QString::fromLatin1(value));
        // The same source to the push's queries, spelled in lower case.
        rig.rgbSourceOnInput();
        auto w = rig.loadedWindow();
        // The rows go in through the window's own data connection, which is closed again before
        // the reset runs.
        w->dataConnection().connection().EstablishConnection();
        {
            QSqlQuery q(w->dataConnection().connection().database());
            for (const QVariantList &f : files) {
                QVERIFY(q.prepare(QStringLiteral("INSERT INTO saved (Name, Input_Format, Output_Format, add_19, add_20) "
                                                 "VALUES (?, 20, ?, ?, ?)")));
                // Reorders a row's values into the INSERT's column order: name, Output_Format,
                // add_19, add_20. Input_Format is fixed at 20 in the statement to match the
                // converter's In.format.
                for (const QVariant &v : {f[0], f[3], f[1], f[2]})
                    q.addBindValue(v);
                QVERIFY(q.exec());
            }
        }
        w->dataConnection().connection().TerminateConnection();
        w->cmdMain_Click(3);
        rig.converter.clearReceived();
        click(*w, QStringLiteral("cmdReset_1"));
        const QStringList lines = rig.converter.received();
        // The reset sends reset! and then exactly these four queries, in this order, before
        // anything else.
        QCOMPARE(lines.mid(0, 5), (QStringList{"reset!", "In.format?", "In.totH?", "In.totV?", "Out.format?"}));
        QCOMPARE(w->state().CurrentFileName, recalled);
        if (recalled.isEmpty()) {
            // Auto Convert sets the RGB input up; the mirror is not pushed after it.
            QVERIFY2(lines.size() > 5 && !lines.contains(QStringLiteral("system.config?")), qPrintable(lines.join('\n')));
        } else {
            QCOMPARE(lines.value(5), QStringLiteral("system.config?"));
            QCOMPARE(w->Stat(2)->text(), QStringLiteral("File: ") + recalled);
            // Marked as a file the reset chose, until the next exchange.
            QCOMPARE(foreColor(w->Stat(2)), colorFromText(w->state().colors.AltForeColor));
            // AltForeColor must differ from TabColor, so that the colour check above could fail at
            // all.
            QVERIFY(colorFromText(w->state().colors.AltForeColor) != colorFromText(w->state().colors.TabColor));
        }
        QVERIFY(rig.dialogs.boxes().isEmpty());
        QVERIFY(w->isWindowEnabled());
    }

    // Reset! with a network client attached: the converter is reset and the mirror pushed, and
    // the panel is left to the control modes and Exit on "Comm. Setup".
    void resetWithAClientAttachedLocksThePanel()
    {
        ShellRig rig;
        auto w = rig.loadedWindow();
        w->cmdMain_Click(3);
        // The flag is set straight on the state, without any network client, to take the attached
        // path of the reset.
        w->state().NetworkClientAttached = true;
        rig.converter.clearReceived();
        click(*w, QStringLiteral("cmdReset_1"));
        // With a client attached, only In.format? comes between reset! and the push's
        // system.config?, where the plain reset above sends four queries.
        QCOMPARE(rig.converter.received().mid(0, 3), (QStringList{"reset!", "In.format?", "system.config?"}));
        QStringList enabled;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isEnabled())
                enabled += b->objectName();
        enabled.sort();
        // Of all the window's push buttons, only the three control-mode buttons and cmdMain_7 may
        // stay enabled.
        QCOMPARE(enabled, (QStringList{"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_7"}));
        // The Tools tabs are switched to index 2, and tab 0 is locked.
        QCOMPARE(w->vsTabTools()->currentIndex(), 2);
        QVERIFY(!w->vsTabTools()->isTabEnabled(0));
        QVERIFY(w->isWindowEnabled());
        QVERIFY(rig.dialogs.boxes().isEmpty());
    }

    void hardwarePresetRecallStoresTheScreenState()
    {
        ShellRig rig;
        auto w = rig.loadedWindow();
        // What slot 2 holds, as the converter reports it after loading it.
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        rig.converter.setValue(QStringLiteral("in.framing"), QStringLiteral("2"));
        w->cmdMain_Click(1);
        rig.converter.clearReceived();
        // Index 6 is the recall of slot 2, and it must go out as load/2!.
        click(*w, QStringLiteral("cmdPreset_6"));
        const QStringList lines = rig.converter.received();
        QCOMPARE(lines.value(0), QStringLiteral("load/2!"));
        QCOMPARE(lines.mid(1, 3), (QStringList{"in.format?", "in.aspect?", "out.format?"}));
        // load/2! sits at 0 and its queries at 1 to 21, so the push's system.config? comes at 22.
        QCOMPARE(lines.value(22), QStringLiteral("system.config?"));
        QVERIFY(rig.dialogs.boxes().isEmpty());
        w->dataConnection().connection().EstablishConnection();
        QSqlQuery q(w->dataConnection().connection().database());
        // The recall must store what the converter reported, 2 and 2, in row 1 of INITIAL.
        QVERIFY(q.exec(QStringLiteral("SELECT Input_Format, Input_Framing FROM INITIAL WHERE ID = 1")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toInt(), 2);
        w->dataConnection().connection().TerminateConnection();
    }

    void versionBox()
    {
        ShellRig rig;
        rig.converter.setValue(QStringLiteral("version.id"), QStringLiteral("1.4"));
        auto w = rig.loadedWindow();
        w->cmdMain_Click(6);
        // Page 6, then the tech support button, shows cmdVersion. The queued Ok answers the
        // version box.
        w->cmdTechSupport_Click();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        click(*w, QStringLiteral("cmdVersion"));
        QCOMPARE(rig.dialogs.boxes().size(), 1);
        QCOMPARE(rig.dialogs.boxes().first().title, QStringLiteral("WJVANE J-Vane Version!"));
        // The hardware line carries the converter's reply as received, then padding spaces, with
        // CRLF before the software line.
        QCOMPARE(rig.dialogs.texts().first(),
                 QStringLiteral("J-Vane Hardware version: 201;version.id=1.4;             \r\n"
                                "J-Vane Software version: 3.0.0"));
    }
};

// Qt's test main runs every private slot of the class. The .moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestShellActions)
#include "tst_shell_actions.moc"
