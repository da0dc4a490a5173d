// The operator's keys, clicks and wheel on the main window while the status check and other
// operations hold it: typing goes on where it was, nothing greys, open lists stay open, and the
// wheel turns only the control the operator chose.

#include "ShellRig.h"

#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "geometry/Mattes.h"
#include "shell/TerminalPage.h"
#include "storage/pages/FilePage.h"
#include "ui/BusyPointer.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <map>

using namespace jvane;
using namespace jvane::test;

namespace {

// Keys typed on the keyboard go wherever the focus is.
QWidget *const keyboardFocus = nullptr;

struct InputRig : ShellRig {
    std::unique_ptr<frmJVaneLux> w;
    InputRig()
    {
        useFusion();
        w = activeWindow();
    }
    template <typename T> T *child(const QString &name) const
    {
        T *c = w->findChild<T *>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    int statusQueries() const { return int(converter.received().count(QStringLiteral("in.status?"))); }

    // Lets the status timer run one check (it is due 4 s after the last exchange).
    void runStatusCheck()
    {
        const int before = statusQueries();
        clock.advance(4.0);
        QVERIFY(statusQueries() > before);
    }

    // Runs `action` once, from the event loop, while the next status query waits for its reply.
    void duringNextStatusQuery(std::function<void()> action)
    {
        converter.setObserver([this, action](const QByteArray &bytes) {
            if (!bytes.startsWith("in.status?"))
                return;
            QTimer::singleShot(0, action);
            // Last: this destroys the lambda that is running.
            converter.setObserver({});
        });
    }

    // One notch of the wheel where the operator's mouse would turn it: over the control, by way
    // of the window, as the platform delivers it.
    void turnWheel(QWidget *control, int notches)
    {
        const QPointF at = control->mapTo(w.get(), QPointF(control->rect().center()));
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QCoreApplication::sendEvent(w->windowHandle(), &wheel);
    }
};

// A box of the platform's as it behaves while it is up: it takes the activation and the focus,
// takes what is typed into it, and gives the window back when it goes.
void behaveAsARealBox(frmJVaneLux &window)
{
    QDialog box(&window);
    auto *entry = new QLineEdit(&box);
    (new QVBoxLayout(&box))->addWidget(entry);
    box.show();
    QApplication::setActiveWindow(&box);
    QVERIFY(QTest::qWaitForWindowActive(&box));
    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("y"));
    QCOMPARE(entry->text(), QStringLiteral("y"));
    box.hide();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents();
}

// Where JVANE_SCREENSHOT_DIR names a folder, the window is photographed there.
void photograph(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("JVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

enum class Box { TerminalSend, SaveName, SavePassword };
enum class Check { Normal, TimeOutAnsweredYes };

} // namespace

class TestShellInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typingGoesOnAcrossAStatusCheck_data();
    void typingGoesOnAcrossAStatusCheck();
    void terminalSendsWhatWasTypedAcrossAStatusCheck();
    void statusCheckRefusesClicksWithoutGreying();
    void wheelTurnsOnlyTheFocusedControl_data();
    void wheelTurnsOnlyTheFocusedControl();
    void releaseDuringAStepsOwnSendEndsTheHold();
    void lineDropsWhileAStepIsHeld();
};

void TestShellInput::typingGoesOnAcrossAStatusCheck_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<Check>("check");
    const std::pair<const char *, Box> boxes[] = {
        {"Terminal send box", Box::TerminalSend}, {"Save name", Box::SaveName}, {"Save password", Box::SavePassword}};
    for (const auto &[name, box] : boxes) {
        QTest::addRow("%s, status check", name) << box << Check::Normal;
        QTest::addRow("%s, a time-out answered Yes", name) << box << Check::TimeOutAnsweredYes;
    }
}

void TestShellInput::typingGoesOnAcrossAStatusCheck()
{
    QFETCH(Box, box);
    QFETCH(Check, check);
    InputRig rig;
    QLineEdit *entry = nullptr;
    switch (box) {
    case Box::TerminalSend:
        QTest::mouseClick(rig.w->cmdMain(5), Qt::LeftButton);
        entry = rig.child<QLineEdit>(QStringLiteral("txt1"));
        break;
    case Box::SaveName:
        QTest::mouseClick(rig.w->cmdMain(1), Qt::LeftButton);
        QTest::mouseClick(rig.w->filePage()->cmdFile(1), Qt::LeftButton);
        entry = rig.child<QLineEdit>(QStringLiteral("txt202a"));
        break;
    case Box::SavePassword:
        QTest::mouseClick(rig.w->cmdMain(1), Qt::LeftButton);
        QTest::mouseClick(rig.w->filePage()->cmdFile(1), Qt::LeftButton);
        QTest::keyClicks(keyboardFocus, QStringLiteral("Protected"));
        // Ticking the box takes the operator on to the password.
        QTest::mouseClick(rig.child<QCheckBox>(QStringLiteral("chk202")), Qt::LeftButton);
        entry = rig.child<QLineEdit>(QStringLiteral("txt202b"));
        break;
    }
    QVERIFY(entry);
    QVERIFY(entry->hasFocus());
    QTest::keyClicks(keyboardFocus, QStringLiteral("Studio A HD"));
    QCOMPARE(entry->text(), QStringLiteral("Studio A HD"));

    if (check == Check::TimeOutAnsweredYes) {
        // The first status query goes unanswered; the retry is answered.
        int queries = 0;
        rig.converter.setHook([&queries](const QString &line, QString &reply) {
            if (line != QLatin1String("in.status?") || queries++ > 0)
                return false;
            reply.clear();
            return true;
        });
        rig.dialogs.answer(Dialogs::Answer::Yes);
        rig.dialogs.whileNextBox([&rig] { behaveAsARealBox(*rig.w); });
    }
    rig.runStatusCheck();
    QCOMPARE(rig.dialogs.boxes().size(), check == Check::TimeOutAnsweredYes ? 1 : 0);
    QVERIFY(rig.w->isWindowEnabled());

    QCOMPARE(QApplication::focusWidget(), entry);
    QTest::keyClicks(keyboardFocus, QStringLiteral("-SD"));
    QCOMPARE(entry->text(), QStringLiteral("Studio A HD-SD"));
}

// Seen by a new user: "abc", a status check, "def" and Enter sends the whole line.
void TestShellInput::terminalSendsWhatWasTypedAcrossAStatusCheck()
{
    InputRig rig;
    QTest::mouseClick(rig.w->cmdMain(5), Qt::LeftButton);
    QTest::mouseClick(rig.w->terminal()->txt1(), Qt::LeftButton);
    QTest::keyClicks(keyboardFocus, QStringLiteral("abc"));
    rig.runStatusCheck();
    rig.port.clearWrites();
    QTest::keyClicks(keyboardFocus, QStringLiteral("def"));
    QTest::keyClick(keyboardFocus, Qt::Key_Return);
    QCOMPARE(rig.port.writes().value(0), QStringLiteral("abcdef\r\n"));
    QCOMPARE(rig.w->terminal()->txt2()->text(), QStringLiteral("abcdef"));
}

void TestShellInput::statusCheckRefusesClicksWithoutGreying()
{
    InputRig rig;
    QTest::mouseClick(rig.w->cmdMain(15), Qt::LeftButton);
    auto *fitMode = rig.child<QComboBox>(QStringLiteral("TDB601ConvType"));
    fitMode->showPopup();
    QAbstractItemView *list = fitMode->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    std::map<QWidget *, std::pair<bool, QPalette>> looks;
    for (QWidget *c : rig.w->findChildren<QWidget *>())
        looks[c] = {c->isEnabled(), c->palette()};
    int lookChanges = 0;
    struct LookWatcher : QObject {
        int *changes;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
                ++*changes;
            return false;
        }
    } watcher;
    watcher.changes = &lookChanges;
    for (QWidget *c : rig.w->findChildren<QWidget *>())
        c->installEventFilter(&watcher);

    // A click on the Video OUT page button while the check waits for the converter.
    bool lockedAtTheClick = false;
    rig.duringNextStatusQuery([&rig, &lockedAtTheClick] {
        lockedAtTheClick = !rig.w->isWindowEnabled();
        photograph(rig.w.get(), QStringLiteral("window_during_status_check"));
        QTest::mouseClick(rig.w->cmdMain(9), Qt::LeftButton);
    });
    rig.converter.clearReceived();
    rig.runStatusCheck();
    QVERIFY(lockedAtTheClick);
    QCOMPARE(rig.w->CurrentPage(), 15);
    QCOMPARE(rig.converter.received(), (QStringList{"in.status?", "in.status?"}));
    QCOMPARE(lookChanges, 0);
    for (const auto &[c, look] : looks) {
        QCOMPARE(c->isEnabled(), look.first);
        QVERIFY2(c->palette() == look.second, qPrintable(c->objectName()));
    }
    QVERIFY(list->isVisible());
    QVERIFY(!BusyPointer::isBusy());

    fitMode->hidePopup();
    QTest::mouseClick(rig.w->cmdMain(9), Qt::LeftButton);
    QCOMPARE(rig.w->CurrentPage(), 9);
}

void TestShellInput::wheelTurnsOnlyTheFocusedControl_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("sent"); // how the first line on the wire begins
    const struct {
        const char *name;
        int page;
        const char *control;
        const char *sent;
    } controls[] = {
        {"fit-mode list", 15, "TDB601ConvType", "Do/{in.aspect="},
        {"pattern list", 3, "cmbPattern", "Do/{pat.a=1;pat.pattern=0;}!"},
        {"pan bar", 13, "HScroll2", "in.x="},
        {"matte bar", 14, "HMatLeft", "Do/{out.w="},
    };
    for (const auto &c : controls) {
        QTest::addRow("%s without the focus", c.name) << c.page << c.control << false << QString();
        QTest::addRow("%s with the focus", c.name) << c.page << c.control << true << c.sent;
    }
}

void TestShellInput::wheelTurnsOnlyTheFocusedControl()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(bool, focused);
    QFETCH(QString, sent);
    InputRig rig;
    QTest::mouseClick(rig.w->cmdMain(page), Qt::LeftButton);
    if (control == QLatin1String("cmbPattern")) {
        rig.w->vsTabTools()->setCurrentIndex(0);
        QTest::mouseClick(rig.child<QPushButton>(QStringLiteral("cmdPattern")), Qt::LeftButton);
    }
    if (control == QLatin1String("HMatLeft"))
        rig.w->geometry().mattes().HMatLeft().setValue(50); // a matte with room either way
    auto *target = rig.child<QWidget>(control);
    QVERIFY(target && target->isVisible() && target->isEnabled());
    const auto value = [target] {
        if (auto *list = qobject_cast<QComboBox *>(target))
            return list->currentIndex();
        return qobject_cast<QScrollBar *>(target)->value();
    };
    // A click chooses the control; the wheel then turns it.
    QVERIFY(target->focusPolicy() & Qt::ClickFocus);
    if (focused)
        target->setFocus(Qt::MouseFocusReason);
    const int before = value();
    rig.converter.clearReceived();

    rig.turnWheel(target, -1);

    if (control == QLatin1String("HScroll2"))
        photograph(rig.w.get(), focused ? QStringLiteral("window_pan_bar_focused") : QStringLiteral("window_pan_bar"));
    if (!focused) {
        QCOMPARE(value(), before);
        QCOMPARE(rig.converter.received(), QStringList());
    } else {
        QVERIFY(value() != before);
        QVERIFY2(rig.converter.received().value(0).startsWith(sent), qPrintable(rig.converter.received().join(' ')));
    }
    QVERIFY(rig.w->isWindowEnabled());
}

// The input aspect step locks the window while it sends; the button let go meanwhile still ends
// the hold, so the ticks of the running repeat make no further step.
void TestShellInput::releaseDuringAStepsOwnSendEndsTheHold()
{
    InputRig rig;
    QTest::mouseClick(rig.w->cmdMain(3), Qt::LeftButton);
    rig.w->vsTabTools()->setCurrentIndex(1);
    auto *step = rig.child<QPushButton>(QStringLiteral("ARI_3"));
    rig.w->geometryControls().panSteps().MouseDown(6);
    rig.converter.clearReceived();
    bool lockedAtTheRelease = false;
    rig.converter.setObserver([&](const QByteArray &bytes) {
        if (!bytes.startsWith("in.aspect="))
            return;
        QTimer::singleShot(0, [&] {
            lockedAtTheRelease = !rig.w->isWindowEnabled();
            QTest::mouseRelease(step, Qt::LeftButton);
        });
        rig.converter.setObserver({});
    });

    QTest::mousePress(step, Qt::LeftButton);
    rig.clock.advance(1.0);

    QVERIFY(lockedAtTheRelease);
    QVERIFY(!step->isDown());
    QVERIFY(!rig.w->geometryControls().repeat().repeating());
    QCOMPARE(rig.converter.received(), QStringList{"in.aspect=1.33433;"});
}

// The line breaks while a matte step is held: the repeat ends, and nothing is left behind, no
// disabled control, no busy pointer, no lost focus, no lock on the window.
void TestShellInput::lineDropsWhileAStepIsHeld()
{
    InputRig rig;
    QTest::mouseClick(rig.w->cmdMain(14), Qt::LeftButton);
    QWidget *focused = QApplication::focusWidget();
    std::map<QWidget *, bool> enabled;
    for (QWidget *c : rig.w->findChildren<QWidget *>())
        enabled[c] = c->isEnabled();
    auto *plus = rig.child<QPushButton>(QStringLiteral("MatL_3"));
    for (int i = 0; i < 4; ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.converter.clearReceived();

    QTest::mousePress(plus, Qt::LeftButton);
    QCOMPARE(rig.converter.received().size(), 1);
    rig.port.hangUp();
    rig.clock.advance(0.6);
    QTest::mouseRelease(plus, Qt::LeftButton);
    rig.clock.advance(1.0);

    QVERIFY(!rig.dialogs.boxes().isEmpty());
    QVERIFY(!rig.w->geometryControls().repeat().repeating());
    QCOMPARE(rig.w->state().RepeatCode, 99);
    QVERIFY(!plus->isDown());
    QVERIFY(!BusyPointer::isBusy());
    QVERIFY(rig.w->isWindowEnabled());
    QCOMPARE(QApplication::focusWidget(), focused);
    for (const auto &[c, was] : enabled)
        QVERIFY2(c->isEnabled() == was, qPrintable(c->objectName()));
}

QTEST_MAIN(TestShellInput)
#include "tst_shell_input.moc"
