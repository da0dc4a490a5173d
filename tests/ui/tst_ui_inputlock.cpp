// The window's input lock and the wheel rule on a small window: what the operator can and
// cannot do while an operation holds the window, and how the window looks and where the focus
// is when it is free again.

#include "support/PlatformInput.h"
#include "ui/InputLock.h"
#include "ui/WheelFollowsFocus.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <map>

using namespace jvane;
namespace platform = jvane::test::platform;

namespace {

// Counts the events that would show as a change of look on the watched window's controls.
class LookWatcher : public QObject {
public:
    explicit LookWatcher(QWidget *window) : window_(window) { qApp->installEventFilter(this); }
    ~LookWatcher() override { qApp->removeEventFilter(this); }
    int changes = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == window_ || window_->isAncestorOf(w))
            && (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange))
            ++changes;
        return false;
    }

private:
    QWidget *window_;
};

struct Fixture {
    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        box1->setObjectName(QStringLiteral("box1"));
        button->setObjectName(QStringLiteral("button"));
        box2->setObjectName(QStringLiteral("box2"));
        list->setObjectName(QStringLiteral("list"));
        bar->setObjectName(QStringLiteral("bar"));
        slider->setObjectName(QStringLiteral("slider"));
        tabs->setObjectName(QStringLiteral("tabs"));
        list->addItems({QStringLiteral("Fit V"), QStringLiteral("Fit H & V"), QStringLiteral("Fit H")});
        bar->setRange(0, 100);
        bar->setValue(50);
        slider->setRange(0, 100);
        slider->setValue(50);
        tabs->addTab(QStringLiteral("Video Options"));
        tabs->addTab(QStringLiteral("Aspect Ratio"));
        for (int i = 0; i < 200; ++i)
            names->addItem(QStringLiteral("file %1").arg(i));
        names->setFixedHeight(60);
        for (QWidget *w : std::initializer_list<QWidget *>{box1, box2, button, list, bar, slider, tabs, names})
            layout->addWidget(w);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box1->setFocus();
    }

    // One notch of the wheel where the operator's mouse would turn it: over the control, by way
    // of the window, as the platform delivers it.
    void turnWheel(QWidget *control, int notches = -1)
    {
        const QPointF at = control->mapTo(&window, QPointF(control->rect().center()));
        QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QCoreApplication::sendEvent(window.windowHandle(), &wheel);
    }

    QWidget window;
    QLineEdit *box1 = new QLineEdit;
    QLineEdit *box2 = new QLineEdit;
    QPushButton *button = new QPushButton(QStringLiteral("Apply"));
    QComboBox *list = new QComboBox;
    QScrollBar *bar = new QScrollBar(Qt::Horizontal);
    QSlider *slider = new QSlider(Qt::Horizontal);
    QTabBar *tabs = new QTabBar;
    QListWidget *names = new QListWidget;
    InputLock lock{&window};
};

// Keys typed on the keyboard go wherever the focus is.
QWidget *const keyboardFocus = nullptr;

enum class Input { Click, PlatformClick, Keys, Wheel, RightClick };

// What starts the pass that meets the kept input with the refusal.
enum class Pass { CheckEndsInABox, OperationBeginsInTheCheck, LongOperationEnds, HandlerShowsAnotherPage };

// The platform hands over what the operator did in two batches: the clicks that follow the
// press at `at` reach Qt only on the event loop's turn after the window took that press, as a
// server's queue read between two turns would pass them on.
class SecondBatch : public QObject {
public:
    SecondBatch(QWindow *window, QPoint at, std::function<void()> queue)
        : window_(window), at_(at), queue_(std::move(queue))
    {
        qApp->installEventFilter(this);
    }
    ~SecondBatch() override { qApp->removeEventFilter(this); }

    bool queued = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!queued && watched == window_ && event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->position().toPoint() == at_) {
            queued = true;
            QMetaObject::invokeMethod(this, queue_, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWindow *window_;
    QPoint at_;
    std::function<void()> queue_;
};

} // namespace

class TestInputLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inputIsRefusedWhileLockedAndTakenAfter_data();
    void inputIsRefusedWhileLockedAndTakenAfter();
    void controlsKeepTheirLookAndAnOpenListStaysOpen();
    void boxesTakeInputDuringTheLock();
    void releaseEndsAPressWithoutAClick_data();
    void releaseEndsAPressWithoutAClick();
    void focusComesBack_data();
    void focusComesBack();
    void wheelActsOnlyWithTheFocus_data();
    void wheelActsOnlyWithTheFocus();
    void wheelStillScrollsAListOfNames();
    void keptInputInTwoBatchesMeetsTheRefusal_data();
    void keptInputInTwoBatchesMeetsTheRefusal();
};

void TestInputLock::inputIsRefusedWhileLockedAndTakenAfter_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("click on a button") << Input::Click;
    QTest::newRow("click on a button, by way of the window") << Input::PlatformClick;
    QTest::newRow("keys into the focused box") << Input::Keys;
    QTest::newRow("wheel over the focused list") << Input::Wheel;
    QTest::newRow("right click into the box") << Input::RightClick;
}

void TestInputLock::inputIsRefusedWhileLockedAndTakenAfter()
{
    QFETCH(Input, input);
    Fixture f;
    QSignalSpy clicks(f.button, &QPushButton::clicked);
    int menus = 0;
    f.box1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(f.box1, &QWidget::customContextMenuRequested, this, [&menus] { ++menus; });
    if (input == Input::Wheel)
        f.list->setFocus();
    // What the input leaves behind, as the operator would see it.
    const auto effect = [&] {
        return QStringLiteral("%1 clicks, box \"%2\", list %3, %4 menus, focus on %5")
            .arg(clicks.count())
            .arg(f.box1->text())
            .arg(f.list->currentIndex())
            .arg(menus)
            // A click sent straight to a control (not as the platform sends it) moves the focus
            // before anything can look at it.
            .arg(input == Input::Click || !QApplication::focusWidget() ? QString()
                                                                       : QApplication::focusWidget()->objectName());
    };
    const auto give = [&] {
        switch (input) {
        case Input::Click:
            QTest::mouseClick(f.button, Qt::LeftButton);
            break;
        case Input::PlatformClick:
            // Where the platform hands it over: a click refused there never moves the focus.
            QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {},
                              f.button->mapTo(&f.window, f.button->rect().center()));
            break;
        case Input::Keys:
            QTest::keyClicks(keyboardFocus, QStringLiteral("abc"));
            break;
        case Input::Wheel:
            f.turnWheel(f.list);
            break;
        case Input::RightClick: {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), f.box1->mapToGlobal(QPoint(2, 2)));
            QSpontaneKeyEvent::setSpontaneous(&menu);
            QApplication::sendEvent(f.box1, &menu);
            break;
        }
        }
    };
    const QString untouched = effect();

    f.lock.setLocked(true);
    give();
    QCOMPARE(effect(), untouched);

    f.lock.setLocked(false);
    give();
    QVERIFY2(effect() != untouched, qPrintable(effect()));
}

void TestInputLock::controlsKeepTheirLookAndAnOpenListStaysOpen()
{
    Fixture f;
    QSignalSpy chosen(f.list, &QComboBox::activated);
    f.list->showPopup();
    QAbstractItemView *view = f.list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // The list ignores a release that comes with the click that opened it: wait that out, so a
    // release alone would choose the row under the mouse.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    std::map<QWidget *, std::pair<bool, QPalette>> before;
    for (QWidget *w : f.window.findChildren<QWidget *>())
        before[w] = {w->isEnabled(), w->palette()};
    LookWatcher watcher(&f.window);

    f.lock.setLocked(true);
    // A click on a row of the open list and Esc are refused: the list stays open, nothing chosen.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(f.list->model()->index(2, 0)).center());
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(view->isVisible());
    f.lock.setLocked(false);

    QCOMPARE(watcher.changes, 0);
    for (const auto &[w, look] : before) {
        QCOMPARE(w->isEnabled(), look.first);
        QVERIFY(w->palette() == look.second);
    }
    QVERIFY(view->isVisible());
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(f.list->currentIndex(), 0);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(f.list->model()->index(2, 0)).center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(f.list->currentIndex(), 2);
}

void TestInputLock::boxesTakeInputDuringTheLock()
{
    Fixture f;
    QDialog box(&f.window);
    auto *entry = new QLineEdit(&box);
    auto *ok = new QPushButton(QStringLiteral("OK"), &box);
    (new QVBoxLayout(&box))->addWidget(entry);
    box.layout()->addWidget(ok);
    QSignalSpy okClicks(ok, &QPushButton::clicked);

    f.lock.setLocked(true);
    box.show();
    QApplication::setActiveWindow(&box);
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTest::keyClicks(entry, QStringLiteral("yes"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(entry->text(), QStringLiteral("yes"));
    QCOMPARE(okClicks.count(), 1);
    QVERIFY(f.lock.isLocked());
}

void TestInputLock::releaseEndsAPressWithoutAClick_data()
{
    QTest::addColumn<bool>("onBar");
    QTest::newRow("button") << false;
    QTest::newRow("scroll bar thumb") << true;
}

// A press taken before the lock is let go inside it: the control is not left pressed or
// dragging, and a button does not click.
void TestInputLock::releaseEndsAPressWithoutAClick()
{
    QFETCH(bool, onBar);
    Fixture f;
    QSignalSpy clicks(f.button, &QPushButton::clicked);
    QWidget *target = onBar ? static_cast<QWidget *>(f.bar) : f.button;
    // The bar's thumb sits in the middle (value 50 of 0..100).
    const QPoint at = target->rect().center();
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QVERIFY(onBar ? f.bar->isSliderDown() : f.button->isDown());

    f.lock.setLocked(true);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    QVERIFY(onBar ? !f.bar->isSliderDown() : !f.button->isDown());
    QCOMPARE(clicks.count(), 0);
    f.lock.setLocked(false);
    QCOMPARE(clicks.count(), 0);
}

namespace {
enum class Inside { Nothing, FocusedBoxHiddenAndShown, FocusedBoxDisabledAndEnabled, BoxTakesTheFocus, ProgramMovesIt };
}

void TestInputLock::focusComesBack_data()
{
    QTest::addColumn<Inside>("inside");
    QTest::addColumn<QString>("focused");
    QTest::newRow("nothing happens") << Inside::Nothing << "box1";
    QTest::newRow("the focused box is hidden and shown again") << Inside::FocusedBoxHiddenAndShown << "box1";
    QTest::newRow("the focused box is disabled and enabled again") << Inside::FocusedBoxDisabledAndEnabled << "box1";
    QTest::newRow("a box takes the focus and closes") << Inside::BoxTakesTheFocus << "box1";
    QTest::newRow("the program puts the focus elsewhere") << Inside::ProgramMovesIt << "box2";
}

void TestInputLock::focusComesBack()
{
    QFETCH(Inside, inside);
    QFETCH(QString, focused);
    Fixture f;
    QTest::keyClicks(keyboardFocus, QStringLiteral("Studio A HD"));
    QCOMPARE(f.box1->text(), QStringLiteral("Studio A HD"));

    QDialog box(&f.window);
    auto *entry = new QLineEdit(&box);
    f.lock.setLocked(true);
    switch (inside) {
    case Inside::Nothing:
        break;
    case Inside::FocusedBoxHiddenAndShown:
        f.box1->hide();
        QVERIFY(!f.box1->hasFocus());
        f.box1->show();
        break;
    case Inside::FocusedBoxDisabledAndEnabled:
        f.box1->setEnabled(false);
        QVERIFY(!f.box1->hasFocus());
        f.box1->setEnabled(true);
        break;
    case Inside::BoxTakesTheFocus:
        box.show();
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box));
        entry->setFocus();
        QVERIFY(!f.box1->hasFocus());
        box.hide();
        QCoreApplication::processEvents();
        // The platform gives the window back its activation when the box goes.
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QCoreApplication::processEvents();
        break;
    case Inside::ProgramMovesIt:
        f.box2->setFocus();
        break;
    }
    f.lock.setLocked(false);

    QWidget *now = QApplication::focusWidget();
    QVERIFY(now);
    QCOMPARE(now->objectName(), focused);
    QTest::keyClicks(keyboardFocus, QStringLiteral("-SD"));
    QCOMPARE(qobject_cast<QLineEdit *>(now)->text(),
             focused == "box1" ? QStringLiteral("Studio A HD-SD") : QStringLiteral("-SD"));
}

namespace {

// What the wheel changes on a control: its row, its position or its tab.
int valueOf(const QWidget *control)
{
    if (const auto *list = qobject_cast<const QComboBox *>(control))
        return list->currentIndex();
    if (const auto *tabs = qobject_cast<const QTabBar *>(control))
        return tabs->currentIndex();
    return qobject_cast<const QAbstractSlider *>(control)->value();
}

} // namespace

void TestInputLock::wheelActsOnlyWithTheFocus_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("chosen");
    for (bool chosen : {false, true})
        for (const char *control : {"list", "bar", "slider", "tabs"})
            QTest::addRow("%s %s", control, chosen ? "clicked" : "given the focus by the program") << control << chosen;
}

void TestInputLock::wheelActsOnlyWithTheFocus()
{
    QFETCH(QString, control);
    QFETCH(bool, chosen);
    Fixture f;
    WheelFollowsFocus rule(&f.window);
    auto *target = f.window.findChild<QWidget *>(control);
    target->setFocusPolicy(Qt::StrongFocus);
    const int before = valueOf(target);
    // The operator clicks the control (a list opens and is closed again), or the program puts
    // the focus there.
    if (chosen) {
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(2, 2));
        f.list->hidePopup();
    } else {
        target->setFocus(Qt::OtherFocusReason);
    }
    QCOMPARE(QApplication::focusWidget(), target);
    const int clicked = valueOf(target);
    f.turnWheel(target, valueOf(target) > 0 ? 1 : -1);
    if (chosen)
        QVERIFY(valueOf(target) != clicked);
    else
        QCOMPARE(valueOf(target), before);
    QCOMPARE(QApplication::focusWidget(), target);
}

void TestInputLock::wheelStillScrollsAListOfNames()
{
    Fixture f;
    WheelFollowsFocus rule(&f.window);
    QScrollBar *scroll = f.names->verticalScrollBar();
    QCOMPARE(scroll->value(), 0);
    f.turnWheel(f.names->viewport());
    QVERIFY(scroll->value() > 0);
    QVERIFY(f.names->selectedItems().isEmpty());
}

void TestInputLock::keptInputInTwoBatchesMeetsTheRefusal_data()
{
    QTest::addColumn<Pass>("pass");
    QTest::newRow("the status check ends in a box") << Pass::CheckEndsInABox;
    QTest::newRow("an operation begins inside the status check") << Pass::OperationBeginsInTheCheck;
    QTest::newRow("a long operation ends") << Pass::LongOperationEnds;
    QTest::newRow("a handler shows another page") << Pass::HandlerShowsAnotherPage;
}

// The operator clicked Apply twice while the panel was busy; the platform passes the second
// click on only after the window has taken the first. Neither click acts: the refusal lasts
// until everything kept has been handed over.
void TestInputLock::keptInputInTwoBatchesMeetsTheRefusal()
{
    QFETCH(Pass, pass);
    Fixture f;
    QWindow *window = f.window.windowHandle();
    QSignalSpy clicks(f.button, &QPushButton::clicked);
    const QPoint apply = f.button->mapTo(&f.window, f.button->rect().center());
    const auto clickApply = [window, apply] {
        platform::press(window, apply);
        platform::release(window, apply);
    };
    const SecondBatch second(window, apply, clickApply);
    // The page area is Apply's; the tab bar stands the same on every page and its handler
    // shows another page.
    f.lock.setPageArea(f.button);
    connect(f.tabs, &QTabBar::currentChanged, this, [&f] { f.lock.pageChanged(); });

    switch (pass) {
    case Pass::CheckEndsInABox:
        f.lock.setHeld(true);
        clickApply();
        f.lock.dropHeld();
        f.lock.setHeld(false);
        break;
    case Pass::OperationBeginsInTheCheck:
        f.lock.setHeld(true);
        clickApply();
        f.lock.setLocked(true);
        f.lock.setHeld(false);
        f.lock.setLocked(false);
        break;
    case Pass::LongOperationEnds:
        f.lock.setLocked(true);
        f.lock.setRefusingOutright(true);
        clickApply();
        f.lock.setRefusingOutright(false);
        f.lock.setLocked(false);
        break;
    case Pass::HandlerShowsAnotherPage: {
        const QPoint tab = f.tabs->mapTo(&f.window, f.tabs->tabRect(1).center());
        platform::press(window, tab);
        platform::release(window, tab);
        clickApply();
        platform::deliver();
        QCOMPARE(f.tabs->currentIndex(), 1);
        break;
    }
    }
    QVERIFY(second.queued);
    QVERIFY(!f.lock.isLocked());
    // The event loop's next turns: nothing is left to act.
    for (int turn = 0; turn < 3; ++turn)
        platform::deliver();
    QCOMPARE(clicks.count(), 0);

    // The window takes a click made now.
    clickApply();
    platform::deliver();
    QCOMPARE(clicks.count(), 1);
}

QTEST_MAIN(TestInputLock)
#include "tst_ui_inputlock.moc"
