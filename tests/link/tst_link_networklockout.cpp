/*
 * Checks WidgetNetworkLockout against a miniature window built from bare Qt widgets: command
 * buttons named like the real ones, a radio option and a three-tab widget. Each test builds a
 * Window, hands it to the lockout, then calls apply() and lift() in various orders and compares
 * which buttons and tabs end up enabled. The Window is the only shared state, and it must be
 * handed over before apply().
 */
#include "LockoutHandOver.h"
#include "link/pages/NetworkLockout.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace jvane;

namespace {

// A main window in small: pages with command buttons, the mode buttons, Exit, an option
// button (not a command button) and the Tools tabs.
struct Window {
    QWidget widget;
    QWidget *page = nullptr;
    QTabWidget *tabs = nullptr;

    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        page = new QWidget(&widget);
        auto *pageLayout = new QVBoxLayout(page);
        layout->addWidget(page);
        // These buttons sit directly on the top widget and the later ones sit on the inner page,
        // so the lockout must find buttons at both nesting depths.
        for (const char *name : {"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_1", "cmdMain_7"})
            add(name, layout, &widget);
        for (const char *name : {"cmdVidOut_10", "cmdVidOut_20", "cmdDelete", "cmdFlashUpgrade"})
            add(name, pageLayout, page);
        auto *option = new QRadioButton(QStringLiteral("Color 1"), page);
        option->setObjectName(QStringLiteral("optColors_0"));
        pageLayout->addWidget(option);
        // Three tabs are enough to check that the first two get locked and the last stays open.
        tabs = new QTabWidget(&widget);
        tabs->setObjectName(QStringLiteral("vsTabTools"));
        for (const char *caption : {"Video Options", "Aspect Ratio", "Comm. Setup"})
            tabs->addTab(new QWidget, QString::fromLatin1(caption));
        layout->addWidget(tabs);
    }
    void add(const char *name, QVBoxLayout *layout, QWidget *parent)
    {
        auto *b = new QPushButton(QString::fromLatin1(name), parent);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
    }
    // Handed over as the main window does it.
    void handTo(WidgetNetworkLockout &lockout) const { test::handLockoutTo(lockout, widget, tabs); }
    QAbstractButton *button(const char *name) const
    {
        return widget.findChild<QAbstractButton *>(QString::fromLatin1(name));
    }
    // findChildren also returns the tab widget's internal buttons, hence the prefix filter.
    // isEnabled() is also false when an ancestor is disabled, so callers must re-enable the window
    // before reading this list.
    QStringList enabled() const
    {
        QStringList names;
        // The tab bar's own scroll arrows are no buttons of the window.
        for (QAbstractButton *b : widget.findChildren<QAbstractButton *>())
            if (b->isEnabled() && !b->objectName().startsWith(QLatin1String("Scroll")))
                names += b->objectName();
        // Sorting makes the comparison independent of creation order. For example, Exempt followed
        // by "optColors_0" is already in sorted order, so the tests can compare against it
        // directly.
        names.sort();
        return names;
    }
};

// These are the buttons the tests expect to stay usable under lock: the three mode buttons and
// cmdMain_7. cmdMain_1 is absent, so it is expected to be locked.
const QStringList Exempt{"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_7"};

} // namespace

class TestNetworkLockout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void locksToTheModeButtonsAndExit();
    void liftGivesBackWhatEachButtonHad();
    void buttonEnabledMeanwhileStaysLockedUntilTheLift_data();
    void buttonEnabledMeanwhileStaysLockedUntilTheLift();
    void secondLockKeepsTheFirstRecord();
};

void TestNetworkLockout::locksToTheModeButtonsAndExit()
{
    Window w;
    w.button("cmdControl_1")->setEnabled(false);  // even a disabled mode button comes back
    w.tabs->setCurrentIndex(0);
    WidgetNetworkLockout lockout(&w.widget);
    w.handTo(lockout);
    lockout.apply();
    QVERIFY(lockout.isLocked());
    // The radio option is a QAbstractButton but not a command button, so it stays enabled.
    // cmdControl_1 appears even though it was disabled before apply().
    QCOMPARE(w.enabled(), QStringList(Exempt) << QStringLiteral("optColors_0"));
    QVERIFY(!w.tabs->isTabEnabled(0));
    QVERIFY(!w.tabs->isTabEnabled(1));
    QVERIFY(w.tabs->isTabEnabled(2));
    // Tab 0 was current when it got disabled, so the lockout must move the selection to the
    // remaining open tab, index 2.
    QCOMPARE(w.tabs->currentIndex(), 2);
}

void TestNetworkLockout::liftGivesBackWhatEachButtonHad()
{
    Window w;
    w.button("cmdDelete")->setEnabled(false);  // disabled by its own page's rules
    const QStringList before = w.enabled();
    WidgetNetworkLockout lockout(&w.widget);
    w.handTo(lockout);
    int afterLift = 0;
    lockout.setAfterLift([&] { ++afterLift; });

    // The callback count stays 0 here, which shows lift() only runs afterLift when a lock is in
    // place.
    lockout.lift();  // not locked: nothing happens
    QCOMPARE(afterLift, 0);

    lockout.apply();
    lockout.lift();
    QVERIFY(!lockout.isLocked());
    QCOMPARE(w.enabled(), before);
    QVERIFY(!w.button("cmdDelete")->isEnabled());
    QVERIFY(w.tabs->isTabEnabled(0));
    QVERIFY(w.tabs->isTabEnabled(1));
    // Lifting does not move the selection back to the tab that was current before the lock.
    QCOMPARE(w.tabs->currentIndex(), 2);
    QCOMPARE(afterLift, 1);

    // The owner's step decides what the mode gives (Remote: no firmware download).
    lockout.setAfterLift([&] { w.button("cmdFlashUpgrade")->setEnabled(false); });
    // The callback runs after the saved states are restored, so its change to cmdFlashUpgrade is
    // the one that survives.
    lockout.apply();
    lockout.lift();
    QVERIFY(!w.button("cmdFlashUpgrade")->isEnabled());
    QVERIFY(w.button("cmdVidOut_10")->isEnabled());
}

void TestNetworkLockout::buttonEnabledMeanwhileStaysLockedUntilTheLift_data()
{
    QTest::addColumn<bool>("windowDisabled");
    QTest::newRow("window enabled") << false;
    QTest::newRow("while the window is disabled") << true;
}

void TestNetworkLockout::buttonEnabledMeanwhileStaysLockedUntilTheLift()
{
    // Covers apply() running while an ancestor is disabled, where every button reports disabled
    // through its parent.
    QFETCH(bool, windowDisabled);
    Window w;
    w.button("cmdDelete")->setEnabled(false);
    w.button("cmdVidOut_20")->setEnabled(false);
    WidgetNetworkLockout lockout(&w.widget);
    w.handTo(lockout);
    if (windowDisabled)
        w.widget.setEnabled(false);  // a handler runs with the window disabled
    lockout.apply();

    // A push under network control enables the format buttons of the installed modules.
    w.button("cmdVidOut_20")->setEnabled(true);
    if (windowDisabled)
        w.widget.setEnabled(true);
    // cmdVidOut_20 is absent here: a button enabled during the lock must stay locked.
    QCOMPARE(w.enabled(), QStringList(Exempt) << QStringLiteral("optColors_0"));

    lockout.lift();
    // After the lift, cmdVidOut_20 takes the state set during the lock, not the disabled state it
    // had before apply().
    QVERIFY(w.button("cmdVidOut_20")->isEnabled());
    QVERIFY(!w.button("cmdDelete")->isEnabled());
    QVERIFY(w.button("cmdVidOut_10")->isEnabled());
}

void TestNetworkLockout::secondLockKeepsTheFirstRecord()
{
    // Reset! with a client attached locks again what Network Control already locked.
    Window w;
    w.button("cmdDelete")->setEnabled(false);
    WidgetNetworkLockout lockout(&w.widget);
    w.handTo(lockout);
    lockout.apply();
    w.button("cmdMain_7")->setEnabled(false);
    // The second apply() re-enables the exempt cmdMain_7 but must not overwrite the first record.
    lockout.apply();
    QVERIFY(w.button("cmdMain_7")->isEnabled());
    lockout.lift();
    // cmdDelete was disabled before the first apply(), and it stays disabled after the lift, which
    // shows the first record was kept.
    QVERIFY(!w.button("cmdDelete")->isEnabled());
    QVERIFY(w.button("cmdVidOut_10")->isEnabled());
    QVERIFY(w.button("cmdMain_1")->isEnabled());
}

QTEST_MAIN(TestNetworkLockout)
#include "tst_link_networklockout.moc"
