// The operator's keys, clicks and wheel on the main window while the status check and other
// operations hold it: typing goes on where it was, nothing greys, open lists stay open, and the
// wheel turns only the control the operator chose.

#include "ShellRig.h"
#include "support/PlatformInput.h"
#include "support/SRecordText.h"

#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "geometry/Mattes.h"
#include "shell/FirmwareDownload.h"
#include "shell/TerminalPage.h"
#include "shell/frmCustomMsgBox.h"
#include "storage/pages/FilePage.h"
#include "storage/SavePanel.h"
#include "storage/SettingsRecord.h"
#include "ui/BusyPointer.h"
#include "ui/InputLock.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <map>
#include <optional>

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

    // Input as the platform hands it to the window: a press and its release apart, keys one by
    // one, at a point of a control. Qt takes it at once, unless a wait of the program keeps it
    // waiting.
    QWindow *handle() const { return w->windowHandle(); }
    QPoint at(QWidget *control, std::optional<QPoint> local = std::nullopt) const
    {
        return control->mapTo(w.get(), local.value_or(control->rect().center()));
    }
    void taken() const
    {
        if (!clock.insideProgramWait())
            platform::deliver();
    }
    void press(QWidget *control, std::optional<QPoint> local = std::nullopt)
    {
        platform::press(handle(), at(control, local));
        taken();
    }
    void release(QWidget *control, std::optional<QPoint> local = std::nullopt)
    {
        platform::release(handle(), at(control, local));
        taken();
    }
    void click(QWidget *control)
    {
        press(control);
        release(control);
    }
    void type(const QString &text)
    {
        platform::type(handle(), text);
        taken();
    }

    // Types `text` at the operator's pace on the virtual clock, a key every `seconds`, status
    // checks running meanwhile; counts the keys that came while a check held the window.
    int typeAtPace(const QString &text, double seconds)
    {
        int next = 0;
        int duringChecks = 0;
        ClockTimer *keys = clock.createTimer(w.get());
        keys->setInterval(int(seconds * 1000));
        QObject::connect(keys, &ClockTimer::timeout, w.get(), [&] {
            if (!w->isWindowEnabled())
                ++duringChecks;
            platform::type(handle(), text.at(next++));
            if (next == text.size())
                keys->stop();
        });
        keys->start();
        clock.advance(seconds * (text.size() + 1));
        delete keys;
        return duringChecks;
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
    void statusCheckHoldsClicksWithoutGreying();
    void inputDuringACheckArrivesAfterIt_data();
    void inputDuringACheckArrivesAfterIt();
    void passwordTypedAcrossChecksIsStoredWhole();
    void sliderGrooveClickIsOnePageStep_data();
    void sliderGrooveClickIsOnePageStep();
    void wheelTakesOnlyAChosenControl_data();
    void wheelTakesOnlyAChosenControl();
    void inputBehindAWaitingHandlerActsAfterIt_data();
    void inputBehindAWaitingHandlerActsAfterIt();
    void shortcutClicksAtOnceAndInOrder_data();
    void shortcutClicksAtOnceAndInOrder();
    void clickDuringTheDownloadIsRefused();
    void onlyTheLastLockFreesTheWindow_data();
    void onlyTheLastLockFreesTheWindow();
    void pageSwitchInsideAnOperationKeepsTheWindowLocked();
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

    // The first status query goes unanswered; the retry is answered. The hook reads the count
    // during the check, after the block that sets it up.
    int queries = 0;
    if (check == Check::TimeOutAnsweredYes) {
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

void TestShellInput::statusCheckHoldsClicksWithoutGreying()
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

    // A click on the Video OUT page button while the check waits for the converter: held, and
    // nothing changes how the window looks meanwhile.
    bool lockedAtTheClick = false;
    int pageInsideTheCheck = -1;
    int lookChangesInsideTheCheck = -1;
    bool listOpenInsideTheCheck = false;
    QStringList changedInsideTheCheck;
    rig.duringNextStatusQuery([&] {
        lockedAtTheClick = !rig.w->isWindowEnabled();
        photograph(rig.w.get(), QStringLiteral("window_during_status_check"));
        rig.click(rig.w->cmdMain(9));
        pageInsideTheCheck = rig.w->CurrentPage();
        lookChangesInsideTheCheck = lookChanges;
        listOpenInsideTheCheck = list->isVisible();
        for (const auto &[c, look] : looks)
            if (c->isEnabled() != look.first || !(c->palette() == look.second))
                changedInsideTheCheck += c->objectName();
    });
    rig.converter.clearReceived();
    rig.runStatusCheck();
    QVERIFY(lockedAtTheClick);
    QCOMPARE(pageInsideTheCheck, 15);
    QCOMPARE(lookChangesInsideTheCheck, 0);
    QCOMPARE(changedInsideTheCheck, QStringList());
    QVERIFY(listOpenInsideTheCheck);
    QCOMPARE(rig.converter.received().mid(0, 2), (QStringList{"in.status?", "in.status?"}));
    QVERIFY(!BusyPointer::isBusy());
    // Once the check is over the click does what it does without a check: over an open list it
    // closes the list.
    const std::pair afterTheCheck{rig.w->CurrentPage(), list->isVisible()};
    fitMode->hidePopup();
    QTest::mouseClick(rig.w->cmdMain(15), Qt::LeftButton);
    fitMode->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    rig.click(rig.w->cmdMain(9));
    QCOMPARE(afterTheCheck, std::pair(rig.w->CurrentPage(), list->isVisible()));
}

namespace {
enum class During { Keys, SendClick, PageClick, ResetClick };
}

void TestShellInput::inputDuringACheckArrivesAfterIt_data()
{
    QTest::addColumn<During>("during");
    QTest::newRow("\"abc\" typed into the Terminal box") << During::Keys;
    QTest::newRow("a click on Send") << During::SendClick;
    QTest::newRow("a click on a page button") << During::PageClick;
    QTest::newRow("a click in a check that asks for a reset") << During::ResetClick;
}

// Keys and clicks as the platform delivers them, inside a status check: held, then delivered
// once after it as if they had come then; the focus stays in the Terminal box; a check that
// ends in a reset drops them.
void TestShellInput::inputDuringACheckArrivesAfterIt()
{
    QFETCH(During, during);
    InputRig rig;
    rig.click(rig.w->cmdMain(5));
    QLineEdit *box = rig.w->terminal()->txt1();
    QCOMPARE(QApplication::focusWidget(), box);
    if (during != During::Keys)
        rig.type(QStringLiteral("abc"));
    if (during == During::ResetClick)
        rig.converter.setValue(QStringLiteral("in.status"), QStringLiteral("1"));

    QString insideTheCheck;
    int pageInsideTheCheck = -1;
    rig.duringNextStatusQuery([&] {
        switch (during) {
        case During::Keys:
            rig.type(QStringLiteral("abc"));
            break;
        case During::SendClick:
            rig.click(rig.w->terminal()->cmdSend());
            break;
        case During::PageClick:
        case During::ResetClick:
            rig.click(rig.w->cmdMain(9));
            break;
        }
        insideTheCheck = box->text();
        pageInsideTheCheck = rig.w->CurrentPage();
    });
    rig.port.clearWrites();
    rig.runStatusCheck();
    if (during == During::ResetClick)
        rig.converter.setValue(QStringLiteral("in.status"), QStringLiteral("2"));
    rig.clock.advance(0.5);

    QCOMPARE(pageInsideTheCheck, 5);
    const QStringList sent = rig.port.writes().filter(QStringLiteral("abc"));
    switch (during) {
    case During::Keys:
        QCOMPARE(insideTheCheck, QString());
        QCOMPARE(box->text(), QStringLiteral("abc"));
        QVERIFY(sent.isEmpty());
        break;
    case During::SendClick:
        QCOMPARE(insideTheCheck, QStringLiteral("abc"));
        QCOMPARE(sent, QStringList{"abc\r\n"});
        QCOMPARE(rig.w->terminal()->txt2()->text(), QStringLiteral("abc"));
        break;
    case During::PageClick:
        QCOMPARE(rig.w->CurrentPage(), 9);
        break;
    case During::ResetClick:
        QVERIFY(rig.converter.received().contains(QStringLiteral("reset!")));
        QVERIFY(rig.w->CurrentPage() != 9);
        break;
    }
    if (during == During::Keys || during == During::SendClick) {
        QCOMPARE(QApplication::focusWidget(), box);
        rig.type(QStringLiteral("def"));
        QCOMPARE(box->text(), during == During::Keys ? QStringLiteral("abcdef") : QStringLiteral("def"));
    }
}

// A long name and a password as long as the box takes, typed at an operator's pace while the
// status check comes and goes: every key is stored, the owner gets in with the password.
void TestShellInput::passwordTypedAcrossChecksIsStoredWhole()
{
    InputRig rig;
    const QString name = QStringLiteral("evening studio a hd news, late bulletins");
    const QString password = QStringLiteral("studio2026night0123456789abcde");
    QCOMPARE(name.size(), 40);
    QCOMPARE(password.size(), int(SavePanel::MaxPassword));
    rig.click(rig.w->cmdMain(1));
    rig.click(rig.w->filePage()->cmdFile(1));
    // Typing starts just before a check is due.
    const int queriesBefore = rig.statusQueries();
    while (rig.statusQueries() == queriesBefore)
        rig.clock.advance(0.05);
    rig.clock.advance(3.8);
    int keysInChecks = rig.typeAtPace(name, 0.15);
    rig.click(rig.child<QCheckBox>(QStringLiteral("chk202")));
    auto *entry = rig.child<QLineEdit>(QStringLiteral("txt202b"));
    QCOMPARE(QApplication::focusWidget(), entry);
    keysInChecks += rig.typeAtPace(password, 0.15);
    QVERIFY2((rig.statusQueries() - queriesBefore) / 2 >= 3, qPrintable(QString::number(rig.statusQueries())));
    QVERIFY2(keysInChecks >= 3, qPrintable(QString::number(keysInChecks)));
    QCOMPARE(rig.child<QLineEdit>(QStringLiteral("txt202a"))->text(), name);
    QCOMPARE(entry->text(), password);

    rig.click(rig.child<QPushButton>(QStringLiteral("cmdSave")));
    rig.w->dataConnection().connection().EstablishConnection();
    {
        QSqlQuery q(rig.w->dataConnection().connection().database());
        QVERIFY(q.exec(QStringLiteral("SELECT Password FROM saved WHERE Name = 'evening studio a hd news, late bulletins'")));
        QVERIFY(q.next());
        QVERIFY(SettingsRecord::passwordMatches(password, q.value(0).toString()));
    }
    rig.w->dataConnection().connection().TerminateConnection();
}

void TestShellInput::sliderGrooveClickIsOnePageStep_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("releaseDuringTheSend");
    for (const auto &[name, command] : {std::pair{"HSInAspect", "in.aspect="}, std::pair{"HSOutAspect", "out.aspect="}})
        for (bool during : {true, false})
            QTest::addRow("%s, released %s", name, during ? "during the send" : "after it")
                << QString::fromLatin1(name) << QString::fromLatin1(command) << during;
}

// One click on an aspect slider's groove, right of its handle: one page step, one command,
// whether the button comes up while the step is being sent or after.
void TestShellInput::sliderGrooveClickIsOnePageStep()
{
    QFETCH(QString, slider);
    QFETCH(QString, command);
    QFETCH(bool, releaseDuringTheSend);
    InputRig rig;
    rig.click(rig.w->cmdMain(3));
    rig.w->vsTabTools()->setCurrentIndex(1);
    auto *bar = rig.child<QSlider>(slider);
    QVERIFY(bar && bar->isVisible());
    bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) / 4);
    rig.clock.advance(0.5);
    const int before = bar->value();
    const QPoint right(bar->width() - 4, bar->height() / 2);
    rig.converter.clearReceived();
    if (releaseDuringTheSend) {
        rig.converter.setObserver([&](const QByteArray &bytes) {
            if (!bytes.startsWith(command.toLatin1()))
                return;
            QTimer::singleShot(0, [&] { rig.release(bar, right); });
            rig.converter.setObserver({});
        });
    }

    rig.press(bar, right);
    if (!releaseDuringTheSend)
        rig.release(bar, right);
    rig.clock.advance(3.0);
    QTest::qWait(700); // the slider's own repeat runs on the real clock

    QCOMPARE(bar->value(), before + bar->pageStep());
    QCOMPARE(rig.converter.received().filter(command).size(), 1);
    QVERIFY(!bar->isSliderDown());
}

namespace {
enum class Reached { FirstVisit, PageSwitch, ProgramFocus, Click, Tab };

// The controls whose value the wheel changes, on the page shown.
QList<QWidget *> wheelControls(QWidget *page)
{
    QList<QWidget *> found;
    for (QWidget *c : page->findChildren<QWidget *>()) {
        if (!c->isVisible() || !c->isEnabled())
            continue;
        const QWidget *grand = c->parentWidget() ? c->parentWidget()->parentWidget() : nullptr;
        const bool scrollsAView = qobject_cast<const QAbstractScrollArea *>(grand);
        if ((qobject_cast<QAbstractSlider *>(c) && !scrollsAView) || qobject_cast<QComboBox *>(c)
            || qobject_cast<QAbstractSpinBox *>(c) || qobject_cast<QTabBar *>(c))
            found += c;
    }
    return found;
}

int wheelValue(const QWidget *c)
{
    if (const auto *list = qobject_cast<const QComboBox *>(c))
        return list->currentIndex();
    if (const auto *tabs = qobject_cast<const QTabBar *>(c))
        return tabs->currentIndex();
    if (const auto *spin = qobject_cast<const QSpinBox *>(c))
        return spin->value();
    return qobject_cast<const QAbstractSlider *>(c)->value();
}
} // namespace

void TestShellInput::wheelTakesOnlyAChosenControl_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<Reached>("reached");
    InputRig rig;
    const std::pair<const char *, Reached> ways[] = {{"first visit", Reached::FirstVisit},
                                                     {"page switch", Reached::PageSwitch},
                                                     {"program's focus", Reached::ProgramFocus},
                                                     {"click", Reached::Click},
                                                     {"Tab", Reached::Tab}};
    for (int page = 0; page < frmJVaneLux::PageCount; ++page) {
        if (page == frmJVaneLux::ExitPage)
            continue;
        rig.w->cmdMain_Click(page);
        for (QWidget *c : wheelControls(rig.w->pic(page))) {
            for (const auto &[way, reached] : ways) {
                if (reached == Reached::Tab && !(c->focusPolicy() & Qt::TabFocus))
                    continue;
                QTest::addRow("page %d, %s, %s", page, qPrintable(c->objectName()), way)
                    << page << c->objectName() << reached;
            }
        }
    }
}

// A notch each way over every control whose value the wheel changes, on every page: only a
// control the operator clicked, or reached with Tab, on this visit turns.
void TestShellInput::wheelTakesOnlyAChosenControl()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(Reached, reached);
    InputRig rig;
    rig.click(rig.w->cmdMain(page));
    if (reached == Reached::PageSwitch) {
        rig.click(rig.w->cmdMain(0));
        rig.click(rig.w->cmdMain(page));
    }
    QWidget *target = nullptr;
    for (QWidget *c : wheelControls(rig.w->pic(page)))
        if (c->objectName() == control)
            target = c;
    QVERIFY2(target, "the control is on its page");
    switch (reached) {
    case Reached::FirstVisit:
    case Reached::PageSwitch:
        break;
    case Reached::ProgramFocus:
        target->setFocus(Qt::OtherFocusReason);
        break;
    case Reached::Click:
        rig.click(target);
        if (auto *list = qobject_cast<QComboBox *>(target); list && list->view()->isVisible())
            list->hidePopup();
        break;
    case Reached::Tab:
        for (int i = 0; i < 200 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(rig.handle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        break;
    }
    rig.clock.advance(0.5);
    const int before = wheelValue(target);
    bool turned = false;
    for (int notches : {-1, 1, 1}) {
        rig.turnWheel(target, notches);
        rig.clock.advance(0.5);
        turned = turned || wheelValue(target) != before;
    }
    QCOMPARE(turned, reached == Reached::Click || reached == Reached::Tab);
}

namespace {
enum class Carrier { Release, KeyRelease, ShortcutClick };
}

void TestShellInput::inputBehindAWaitingHandlerActsAfterIt_data()
{
    QTest::addColumn<Carrier>("carrier");
    QTest::newRow("\"V >\" clicked: acts on the release") << Carrier::Release;
    QTest::newRow("\"V >\" with Space: acts as the key goes up") << Carrier::KeyRelease;
    QTest::newRow("Alt+T: the zoom Reset clicked inside the key's handling") << Carrier::ShortcutClick;
}

// A click on "V <" made while the handler of the action before it waits for the converter acts
// after that handler, whatever event carried the action: the converter receives what it
// receives when the click comes after the first action is over.
void TestShellInput::inputBehindAWaitingHandlerActsAfterIt()
{
    QFETCH(Carrier, carrier);
    const auto wire = [carrier](bool duringTheWait) {
        InputRig rig;
        rig.click(rig.w->cmdMain(15));
        auto *up = rig.child<QPushButton>(QStringLiteral("VZPL"));
        auto *down = rig.child<QPushButton>(QStringLiteral("VZML"));
        rig.child<QPushButton>(QStringLiteral("cmdZoomReset"))->click();
        // Something for the Reset to undo.
        if (carrier == Carrier::ShortcutClick)
            up->click();
        if (carrier == Carrier::KeyRelease)
            up->setFocus();
        rig.clock.advance(0.5);
        rig.converter.clearReceived();
        if (duringTheWait) {
            rig.converter.setObserver([&rig, down](const QByteArray &bytes) {
                if (bytes.startsWith("in.status?"))
                    return;
                QTimer::singleShot(0, [&rig, down] { rig.click(down); });
                rig.converter.setObserver({});
            });
        }
        switch (carrier) {
        case Carrier::Release:
            rig.click(up);
            break;
        case Carrier::KeyRelease:
            platform::key(rig.handle(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            rig.taken();
            break;
        case Carrier::ShortcutClick:
            platform::key(rig.handle(), Qt::Key_T, Qt::AltModifier, QStringLiteral("t"));
            rig.taken();
            break;
        }
        // The button's own timer clicks it after a key; the status check stays away meanwhile.
        QTest::qWait(250);
        rig.clock.advance(0.5);
        if (!duringTheWait) {
            rig.click(down);
            rig.clock.advance(0.5);
        }
        QStringList sent = rig.converter.received();
        sent.removeAll(QStringLiteral("in.status?"));
        return sent;
    };
    const QStringList after = wire(false);
    QVERIFY2(after.size() >= 2, qPrintable(after.join(QLatin1Char(' '))));
    QCOMPARE(wire(true), after);
}

namespace {
// What happens from the event loop just after Alt+T has pressed the zoom Reset.
enum class AfterTheKey { Nothing, NetworkLockOut, FocusMoved };
} // namespace

void TestShellInput::shortcutClicksAtOnceAndInOrder_data()
{
    QTest::addColumn<AfterTheKey>("after");
    QTest::addColumn<bool>("clickActs");
    QTest::newRow("nothing") << AfterTheKey::Nothing << true;
    QTest::newRow("the network lock-out applied") << AfterTheKey::NetworkLockOut << false;
    QTest::newRow("the focus moved off the Reset") << AfterTheKey::FocusMoved << true;
}

// Alt+T, then a click on "V <" made at once: the zoom Reset acts first, then the click, as when
// the two come apart. Whatever the event loop does just after the key (a client's lock-out, a
// focus move), the Reset clicks only while it is enabled, and the click behind the key never
// overtakes it; under the lock-out the click finds "V <" disabled.
void TestShellInput::shortcutClicksAtOnceAndInOrder()
{
    QFETCH(AfterTheKey, after);
    QFETCH(bool, clickActs);
    enum class Run { ResetAlone, Apart, Close };
    bool clickedWhileDisabled = false;
    const auto wire = [&](Run run) {
        InputRig rig;
        rig.click(rig.w->cmdMain(15));
        auto *up = rig.child<QPushButton>(QStringLiteral("VZPL"));
        auto *down = rig.child<QPushButton>(QStringLiteral("VZML"));
        auto *reset = rig.child<QPushButton>(QStringLiteral("cmdZoomReset"));
        reset->click();
        // Something for the Reset to undo.
        up->click();
        reset->setFocus();
        rig.clock.advance(0.5);
        rig.converter.clearReceived();
        // The Reset's handler begins with a line to the converter.
        rig.converter.setObserver([&rig, reset, &clickedWhileDisabled](const QByteArray &bytes) {
            if (bytes.startsWith("in.status?"))
                return;
            clickedWhileDisabled = clickedWhileDisabled || !reset->isEnabled();
            rig.converter.setObserver({});
        });
        if (run == Run::Close) {
            QObject::connect(reset, &QAbstractButton::pressed, reset, [&, up] {
                QTimer::singleShot(0, up, [&, up] {
                    if (after == AfterTheKey::NetworkLockOut)
                        rig.w->NetworkLockOut();
                    else if (after == AfterTheKey::FocusMoved)
                        up->setFocus();
                });
            });
        }
        platform::key(rig.handle(), Qt::Key_T, Qt::AltModifier, QStringLiteral("t"));
        if (run == Run::Close) {
            platform::press(rig.handle(), rig.at(down));
            platform::release(rig.handle(), rig.at(down));
        }
        rig.taken();
        // A click from the button's own timer would come meanwhile.
        QTest::qWait(250);
        rig.clock.advance(0.5);
        if (run == Run::Apart) {
            rig.click(down);
            rig.clock.advance(0.5);
        }
        QStringList sent = rig.converter.received();
        sent.removeAll(QStringLiteral("in.status?"));
        return sent;
    };
    const QStringList resetAlone = wire(Run::ResetAlone);
    const QStringList apart = wire(Run::Apart);
    QVERIFY2(!resetAlone.isEmpty() && apart.size() > resetAlone.size(), qPrintable(apart.join(QLatin1Char(' '))));
    QCOMPARE(wire(Run::Close), clickActs ? apart : resetAlone);
    QVERIFY(!clickedWhileDisabled);
}

// The firmware download refuses the operator's input outright, also what comes behind the
// click that began it: a click on a page button while the converter is asked to take the
// firmware does nothing, then or after the converter has refused it.
void TestShellInput::clickDuringTheDownloadIsRefused()
{
    InputRig rig;
    rig.click(rig.w->cmdMain(3));
    rig.w->vsTabTools()->setCurrentIndex(2);
    QTemporaryDir dir;
    const QString path = writeFirmwareFile(dir.path(), SmallFirmware);
    QVERIFY(!path.isEmpty());
    rig.dialogs.chooseFile(path);
    // The converter's error code: the link says so, then the download.
    rig.converter.setAnswer(QStringLiteral("update!"), QStringLiteral("420"));
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    bool clicked = false;
    bool lockedAtTheClick = false;
    rig.converter.setObserver([&](const QByteArray &bytes) {
        if (!bytes.startsWith("update!"))
            return;
        QTimer::singleShot(0, [&] {
            lockedAtTheClick = !rig.w->isWindowEnabled();
            rig.click(rig.w->cmdMain(9));
            clicked = true;
        });
        rig.converter.setObserver({});
    });

    rig.click(rig.child<QPushButton>(QStringLiteral("cmdFlashUpgrade")));
    rig.clock.advance(1.0);

    QVERIFY(clicked);
    QVERIFY(lockedAtTheClick);
    QCOMPARE(rig.dialogs.boxes().size(), 2);
    QVERIFY(rig.dialogs.boxes().at(1).text.startsWith(QStringLiteral("The converter did not accept")));
    QVERIFY(rig.w->isWindowEnabled());
    QCOMPARE(rig.w->CurrentPage(), 3);
}

namespace {
enum class LastToEnd { Hold, DirectLock };
} // namespace

void TestShellInput::onlyTheLastLockFreesTheWindow_data()
{
    QTest::addColumn<LastToEnd>("last");
    QTest::newRow("a handler's hold ends inside the download's lock") << LastToEnd::DirectLock;
    QTest::newRow("the download's lock ends inside a handler's hold") << LastToEnd::Hold;
}

// The window's locks are one count: the download's (or Change Version's) direct lock and the
// holds of handlers run meanwhile free the window only when the last of them ends, and a click
// on a page button is refused until then.
void TestShellInput::onlyTheLastLockFreesTheWindow()
{
    QFETCH(LastToEnd, last);
    InputRig rig;
    rig.click(rig.w->cmdMain(3));
    WindowBusy &busy = rig.w->windowBusy();
    std::optional<WindowBusy::Hold> hold;
    if (last == LastToEnd::DirectLock) {
        busy.lockDirectly(true);
        hold.emplace(busy);
        hold.reset();
    } else {
        hold.emplace(busy);
        busy.lockDirectly(true);
        busy.lockDirectly(false);
    }
    QVERIFY(!rig.w->isWindowEnabled());
    rig.click(rig.w->cmdMain(9));
    rig.clock.advance(0.2);
    QCOMPARE(rig.w->CurrentPage(), 3);
    if (last == LastToEnd::DirectLock)
        busy.lockDirectly(false);
    else
        hold.reset();
    QVERIFY(rig.w->isWindowEnabled());
    rig.click(rig.w->cmdMain(9));
    rig.clock.advance(0.2);
    QCOMPARE(rig.w->CurrentPage(), 9);
}

// A page shown inside an operation (the push ends on the Main page) leaves the window to the
// operation: it comes back when the operation ends, not before.
void TestShellInput::pageSwitchInsideAnOperationKeepsTheWindowLocked()
{
    InputRig rig;
    {
        WindowBusy::Hold operation(rig.w->windowBusy());
        rig.w->cmdMain_Click(3);
        QCOMPARE(rig.w->CurrentPage(), 3);
        QVERIFY(!rig.w->isWindowEnabled());
        QVERIFY(BusyPointer::isBusy());
    }
    QVERIFY(rig.w->isWindowEnabled());
    QVERIFY(!BusyPointer::isBusy());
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
