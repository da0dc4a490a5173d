// The operator's mouse and keys on a real X server, made through the platform (XTEST) from a
// hand of their own while the panel runs on its real clock against a fake converter whose
// status answer or command answers come late. A sequence made inside a slow status check, or
// while a handler waits for a slow converter, must send what it sends outside a check on a
// quick converter: what the operator does while the program waits acts once the wait is over,
// in the order made, exactly as it would have without it.

#include "TestXInput.h"
#include "XRig.h"

#include "data/DataFolder.h"
#include "geometry/ScrollBarModel.h"
#include "geometry/pages/ScrollBarView.h"
#include "shell/TerminalPage.h"
#include "storage/OpenPanel.h"
#include "storage/SettingFiles.h"
#include "support/SettingFileRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

enum class Sequence { ClickAndMoveOn, ClickAndStay, TwoClicks, DoubleClick, AltShortcut, TypeAfterEnter, HoldAcross };

} // namespace

void TestXInput::initTestCase()
{
    rig = new XRig;
    QVERIFY(XHands(server->display()).ok());
}

void TestXInput::cleanupTestCase()
{
    delete rig;
    rig = nullptr;
    endClientBus();
}

void TestXInput::sameWireInsideACheck_data()
{
    QTest::addColumn<Sequence>("sequence");
    QTest::newRow("zoom arrow clicked, pointer moved on at once") << Sequence::ClickAndMoveOn;
    QTest::newRow("zoom arrow clicked, pointer left on it") << Sequence::ClickAndStay;
    QTest::newRow("two clicks on \"+.01\" 0.12 s apart") << Sequence::TwoClicks;
    QTest::newRow("double click on \"+.01\"") << Sequence::DoubleClick;
    QTest::newRow("Alt+S on the Terminal with \"abc\" typed") << Sequence::AltShortcut;
    QTest::newRow("\"abcdef\" typed at once after Enter on the Terminal") << Sequence::TypeAfterEnter;
    QTest::newRow("pan step \">\" held across the check") << Sequence::HoldAcross;
}

void TestXInput::sameWireInsideACheck()
{
    QFETCH(Sequence, sequence);
    XRig &r = *rig;
    QPoint target;
    const auto setUp = [&] {
        switch (sequence) {
        case Sequence::ClickAndMoveOn:
        case Sequence::ClickAndStay:
            r.w->cmdMain_Click(15);
            target = r.on(r.child<QPushButton>("VZPL"));
            break;
        case Sequence::HoldAcross:
            r.w->cmdMain_Click(13);
            target = r.on(r.child<QPushButton>("PanR1"));
            break;
        case Sequence::TwoClicks:
        case Sequence::DoubleClick:
            r.w->cmdMain_Click(3);
            r.w->vsTabTools()->setCurrentIndex(1);
            target = r.on(r.child<QPushButton>("ARI_4"));
            break;
        case Sequence::AltShortcut:
        case Sequence::TypeAfterEnter:
            r.w->cmdMain_Click(5);
            r.w->terminal()->txt1()->setText(sequence == Sequence::AltShortcut ? QStringLiteral("abc")
                                                                               : QStringLiteral("version.ver?"));
            r.w->terminal()->txt1()->setFocus();
            target = r.on(r.w->terminal()->txt1());
            break;
        }
        // Every column starts from the same settings.
        r.child<QSlider>("HSInAspect")->setValue(AspectStart);
        r.child<QPushButton>("cmdZoomReset")->click();
        QTest::qWait(200);
    };
    const Script script = [&](XHands &h) {
        h.moveTo(target);
        XHands::pause(250);
        switch (sequence) {
        case Sequence::ClickAndMoveOn:
            h.click();
            XHands::pause(40);
            h.moveTo(r.away());
            break;
        case Sequence::ClickAndStay:
            h.click();
            break;
        case Sequence::TwoClicks:
            h.click();
            XHands::pause(120);
            h.click();
            break;
        case Sequence::DoubleClick:
            h.click();
            XHands::pause(60);
            h.click();
            break;
        case Sequence::AltShortcut:
            h.key("s", true);
            break;
        case Sequence::TypeAfterEnter:
            h.key("Return");
            h.type(QStringLiteral("abcdef"), 100);
            break;
        case Sequence::HoldAcross:
            h.press();
            XHands::pause(SlowStatusMs + 1500);
            h.release();
            break;
        }
    };

    setUp();
    const Outcome outside = perform(script, false);
    setUp();
    const Outcome inside = perform(script, true);

    QVERIFY2(!outside.wire.isEmpty(), "the sequence sent nothing even outside a check");
    if (sequence == Sequence::HoldAcross) {
        // The repeat runs as long as the button is held after its press is taken, and the pan
        // moves on from where the last column left it: the same steps, in their number and
        // values as time gave them.
        const auto steps = [](const QStringList &wire) {
            QStringList shapes;
            for (QString line : wire)
                shapes += line.replace(QRegularExpression(QStringLiteral("-?[0-9.]+")), QStringLiteral("#"));
            shapes.removeDuplicates();
            return shapes;
        };
        const QString seen =
            inside.wire.join(QLatin1Char(' ')) + QStringLiteral(" | ") + outside.wire.join(QLatin1Char(' '));
        QVERIFY2(inside.wire.size() >= 2 && outside.wire.size() >= 2, qPrintable(seen));
        QCOMPARE(steps(inside.wire), steps(outside.wire));
        return;
    }
    QCOMPARE(inside.wire, outside.wire);
    if (sequence == Sequence::TypeAfterEnter) {
        QCOMPARE(outside.box, QStringLiteral("abcdef"));
        QCOMPARE(inside.box, QStringLiteral("abcdef"));
    }
}

namespace {

// A short wait for the converter: long enough that the operator's next action comes while it
// lasts, short enough for the suite.
constexpr int SlowAnswerMs = 400;

struct Pair {
    Action first;
    Action second;
    // From the end of the first action to the start of the second.
    int gapMs = 0;
    // Programmatic clicks that put the panel where every run of the row starts.
    QStringList startFrom;
};

} // namespace

Q_DECLARE_METATYPE(Pair)

void TestXInput::bothActInOrder_data()
{
    QTest::addColumn<Pair>("pair");
    QTest::addColumn<Conditions>("conditions");
    const Conditions lateAnswers{false, SlowAnswerMs, {}};
    const Conditions slowCheck{true, 0, {}};
    const auto click = [](const char *control) { return Action{Action::Click, QLatin1String(control)}; };
    const QStringList zoomAtOne{QStringLiteral("cmdZoomReset")};
    const QStringList zoomedIn{QStringLiteral("cmdZoomReset"), QStringLiteral("VZPL")};

    QTest::newRow("\"V >\" then \"V <\" 0.3 s later, the first block not yet answered")
        << Pair{click("VZPL"), click("VZML"), 300, zoomAtOne} << lateAnswers;
    QTest::newRow("\"V <\" double click, the first block not yet answered")
        << Pair{click("VZML"), click("VZML"), 60, zoomAtOne} << lateAnswers;
    QTest::newRow("mattes' Reset then left matte \"+\" 0.05 s later, the settings block not yet answered")
        << Pair{click("cmdMatReset"), click("MatL_1"), 50, {QStringLiteral("MatR_1")}} << lateAnswers;
    QTest::newRow("V-filter strength then another, in one slow check")
        << Pair{click("cmdVfilter_5"), click("cmdVfilter_9"), 150, {QStringLiteral("cmdVfilter_11")}} << slowCheck;
    QTest::newRow("genlock \"Ext. Video\" then \"Free Run\", in one slow check")
        << Pair{click("cmdGenlock_2"), click("cmdGenlock_0"), 150, {QStringLiteral("cmdGenlock_1")}} << slowCheck;
    QTest::newRow("page \"V Filter\" then page \"H Filter\" 0.3 s later, in one slow check")
        << Pair{click("cmdMain_10"), click("cmdMain_11"), 300, {QStringLiteral("cmdMain_0")}} << slowCheck;
    QTest::newRow("V-filter strength then the \"Main\" page button, in one slow check")
        << Pair{click("cmdVfilter_5"), click("cmdMain_0"), 150, {QStringLiteral("cmdVfilter_11")}} << slowCheck;
    const Pair altT{Action{Action::AltKey, QStringLiteral("cmdZoomReset"), "t"}, click("VZML"), 120, zoomedIn};
    QTest::newRow("Alt+T (zoom Reset) then a zoom arrow 0.12 s later, outside a check") << altT << lateAnswers;
    QTest::newRow("Alt+T (zoom Reset) then a zoom arrow 0.12 s later, in a slow check") << altT << slowCheck;
    QTest::newRow("zoom arrow pressed with Space, then a click on the other arrow, the first block not yet answered")
        << Pair{Action{Action::Space, QStringLiteral("VZPL")}, click("VZML"), 150, zoomAtOne} << lateAnswers;
    QTest::newRow(
        "matte \"+\" (acts on its press) then right matte \"+\" 0.3 s later, the first block not yet answered")
        << Pair{click("MatL_1"), click("MatR_1"), 300, {QStringLiteral("cmdMatReset")}} << lateAnswers;
}

// Two actions of the operator's close together, where the first one's handler (or a status
// check) still waits for the converter when the second comes: both act, in the order made, and
// the converter receives what it receives when the two are made 2 s apart on a quick converter.
void TestXInput::bothActInOrder()
{
    QFETCH(Pair, pair);
    QFETCH(Conditions, conditions);
    XRig &r = *rig;
    for (const Action *a : {&pair.first, &pair.second})
        QVERIFY2(controlNamed(a->control), qPrintable(a->control));

    const auto setUp = [&] {
        showPageOf(controlNamed(pair.first.control));
        for (const QString &name : pair.startFrom)
            qobject_cast<QAbstractButton *>(controlNamed(name))->click();
        QTest::qWait(300);
        if (pair.first.kind == Action::Space)
            controlNamed(pair.first.control)->setFocus();
    };
    const auto act = [&r](XHands &h, const Action &a) {
        QWidget *control = controlNamed(a.control);
        switch (a.kind) {
        case Action::Click:
            h.moveTo(r.on(control));
            h.click();
            break;
        case Action::AltKey:
            h.key(a.key, true);
            break;
        case Action::Space:
            h.key("space");
            break;
        }
    };
    const auto script = [&](int gapMs, bool marked) {
        return [&, gapMs, marked](XHands &h) {
            h.moveTo(r.on(controlNamed(pair.first.control)));
            XHands::pause(250);
            act(h, pair.first);
            XHands::pause(gapMs);
            if (marked)
                mark();
            act(h, pair.second);
        };
    };

    // The same two actions 2 s apart on a quick converter, outside any check.
    setUp();
    const Outcome apart = perform(script(2000, true), Conditions{});
    setUp();
    const int pageBefore = r.w->CurrentPage();
    const Outcome close = perform(script(pair.gapMs, false), conditions);

    const QString seen = QStringLiteral("apart: %1 (pages %2, %3, %4) | close: %5 (page %6)")
                             .arg(apart.wire.join(QLatin1Char(' ')))
                             .arg(pageBefore)
                             .arg(apart.markedPage)
                             .arg(apart.page)
                             .arg(close.wire.join(QLatin1Char(' ')))
                             .arg(close.page);
    // Made apart, each of the two has an effect of its own: the first on the wire or on the page
    // shown, the second on the wire after it or on the page shown.
    QVERIFY2(apart.marked > 0 || apart.markedPage != pageBefore, qPrintable(seen));
    QVERIFY2(apart.wire.size() > apart.marked || apart.page != apart.markedPage, qPrintable(seen));
    QVERIFY2(close.wire == apart.wire, qPrintable(seen));
    QCOMPARE(close.page, apart.page);
}

void TestXInput::clickInACheckThatEndsInAResetIsDropped()
{
    XRig &r = *rig;
    r.w->cmdMain_Click(5);
    QTest::qWait(200);
    const QPoint videoOut = r.on(r.w->cmdMain(9));
    // The check's status asks for a reset; the converter is normal again when the reset asks.
    const Outcome o = perform(
        [&](XHands &h) {
            h.moveTo(videoOut);
            XHands::pause(250);
            h.click();
        },
        true, QStringLiteral("1"));
    QVERIFY(o.wire.contains(QStringLiteral("reset!")));
    QVERIFY(o.page != 9);
}

namespace {

// How late a slow converter answers a bar's step: longer than the bar waits before it repeats.
constexpr int SlowStepMs = 800;

// The middle of one part of a bar (an arrow, the groove beside the thumb), on the screen.
QPoint partOf(const QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->mapToGlobal(bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar).center());
}

using SteadyTime = std::chrono::steady_clock::time_point;

enum class LongCase { Initialize, ConverterReset, OpenPanelRecall, StandardChange, HeldShortcut };

// Counts the mouse presses that reach a page (or any control on it).
class PressesOn : public QObject {
public:
    explicit PressesOn(QWidget *page) : page_(page) { qApp->installEventFilter(this); }
    ~PressesOn() override { qApp->removeEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
            && (watched == page_ || page_->isAncestorOf(static_cast<QWidget *>(watched))))
            ++count_;
        return false;
    }

private:
    QWidget *page_;
    int count_ = 0;
};

// The value a bar shows as the release of the mouse reaches it.
class ValueAtRelease : public QObject {
public:
    explicit ValueAtRelease(ScrollBarView *view) : view_(view) { view_->installEventFilter(this); }
    ~ValueAtRelease() override { view_->removeEventFilter(this); }
    std::optional<int> value() const { return value_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && !value_)
            value_ = view_->model().Value();
        return false;
    }

private:
    ScrollBarView *view_;
    std::optional<int> value_;
};

} // namespace

void TestXInput::barClickStepsOnce_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("part");
    // 0: a click.
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("lateMs");
    // The one line of a click.
    QTest::addColumn<QString>("line");
    const int arrow = QStyle::SC_ScrollBarAddLine;
    const int groove = QStyle::SC_ScrollBarAddPage;
    const QString vscale = QStringLiteral("conv.vscale=0.051;");
    const QString zoom = QStringLiteral("conv.zoom=0.07;");
    QTest::newRow("V Scale's right arrow clicked once, quick converter") << "Vscale111" << arrow << 0 << 0 << vscale;
    QTest::newRow("V Scale's right arrow clicked once, answers 0.8 s late")
        << "Vscale111" << arrow << 0 << SlowStepMs << vscale;
    QTest::newRow("direct zoom bar's groove clicked once, quick converter") << "zoom111" << groove << 0 << 0 << zoom;
    QTest::newRow("direct zoom bar's groove clicked once, answers 0.8 s late")
        << "zoom111" << groove << 0 << SlowStepMs << zoom;
    QTest::newRow("left matte bar's arrow held 2 s, quick converter") << "HMatLeft" << arrow << 2000 << 0 << QString();
    QTest::newRow("left matte bar's arrow held 2 s, blocks answered 0.8 s late")
        << "HMatLeft" << arrow << 2000 << SlowStepMs << QString();
}

// A bar's arrow or groove steps once for a click and repeats only while it is held, whatever
// the converter's speed: no repeat while a step waits for its answer (the click's release waits
// behind that answer), and none after the release.
void TestXInput::barClickStepsOnce()
{
    QFETCH(QString, bar);
    QFETCH(int, part);
    QFETCH(int, holdMs);
    QFETCH(int, lateMs);
    QFETCH(QString, line);
    XRig &r = *rig;
    auto *view = r.w->findChild<ScrollBarView *>(bar);
    QVERIFY2(view, qPrintable(bar));
    showPageOf(view);
    // Every column starts from the same place: the mattes open, the direct bars at 50.
    if (bar == QLatin1String("HMatLeft"))
        r.child<QAbstractButton>("cmdMatReset")->click();
    else
        view->model().setValue(50);
    QTest::qWait(200);
    const QPoint target = partOf(view, QStyle::SubControl(part));

    // When each step went out, and when the operator let go.
    std::vector<SteadyTime> steps;
    const ObserverInstalled installed{r.converter};
    r.converter.setObserver([&steps](const QByteArray &bytes) {
        if (!bytes.startsWith("in.status?"))
            steps.push_back(std::chrono::steady_clock::now());
    });
    const ValueAtRelease atRelease(view);
    const Outcome o = perform(
        [&](XHands &h) {
            h.moveTo(target);
            XHands::pause(250);
            if (holdMs == 0) {
                h.click();
                return;
            }
            h.press();
            XHands::pause(holdMs);
            h.release();
        },
        Conditions{false, lateMs, {}});

    const QString seen = o.wire.join(QLatin1Char(' '));
    QCOMPARE(qsizetype(steps.size()), o.wire.size());
    if (holdMs == 0) {
        QVERIFY2(o.wire == QStringList{line}, qPrintable(seen));
        return;
    }
    // Held, the bar repeats.
    QVERIFY2(steps.size() >= 2, qPrintable(seen));
    using std::chrono::milliseconds;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        // A step goes out only once the one before has its answer.
        const auto gap = std::chrono::duration_cast<milliseconds>(steps[i] - steps[i - 1]).count();
        QVERIFY2(gap >= lateMs - 50,
                 qPrintable(QStringLiteral("%1 ms between steps %2 and %3: %4").arg(gap).arg(i).arg(i + 1).arg(seen)));
    }
    // Nothing steps once the release has reached the bar. Told by the bar's value, not by the
    // clock: a tick may fall due while the release is still on its way through the server.
    QVERIFY2(atRelease.value(), qPrintable(seen));
    QVERIFY2(*atRelease.value() == view->model().Value(),
             qPrintable(QStringLiteral("%1 at the release, %2 after: %3")
                            .arg(*atRelease.value()).arg(view->model().Value()).arg(seen)));
}

void TestXInput::longOperationsRefuseInput_data()
{
    QTest::addColumn<LongCase>("longCase");
    // The control the first action uses, the second's (none: the Zoom page button), how long
    // after the first the second comes, and how late the converter answers every line.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("lateMs");
    QTest::newRow("\"Initialize\" (blocks 0.8 s), the Zoom page button 0.45 s later")
        << LongCase::Initialize << QStringLiteral("cmdInitialize") << QString() << 450 << 800;
    QTest::newRow("\"Reset!\", genlock \"Ext. Video\" 1 s later")
        << LongCase::ConverterReset << QStringLiteral("cmdReset_1") << QStringLiteral("cmdGenlock_2") << 1000 << 0;
    QTest::newRow("Open panel \"Recall\" (blocks 0.2 s), the Zoom page button 0.5 s later")
        << LongCase::OpenPanelRecall << QStringLiteral("cmdRecall") << QString() << 500 << 200;
    QTest::newRow("Video OUT \"625-PAL\" (blocks 0.4 s), \"525-NTSC\" 0.3 s later")
        << LongCase::StandardChange << QStringLiteral("cmdVidOut_2") << QStringLiteral("cmdVidOut_0") << 300 << 400;
    QTest::newRow("Video OUT \"625-PAL\" (blocks 0.8 s), the Zoom page button 0.5 s later")
        << LongCase::StandardChange << QStringLiteral("cmdVidOut_2") << QString() << 500 << 800;
    QTest::newRow("Alt+T (zoom Reset, blocks 0.8 s) held 3 s")
        << LongCase::HeldShortcut << QStringLiteral("cmdZoomReset") << QString() << 0 << 800;
}

// Under a long operation (the push, a standard change, a reset, a recall) input is refused,
// also what came behind the click that began it, and nothing of it acts later: the converter
// receives what it receives for the first action alone, and the page stays, the page buttons'
// clicks included; once the operation is over, the same page button shows its page. Behind a
// handler that ends on another page the click meets the refusal once. A held shortcut's
// repeats made while its action waits are dropped: none piles up behind a slow converter.
void TestXInput::longOperationsRefuseInput()
{
    QFETCH(LongCase, longCase);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, gapMs);
    QFETCH(int, lateMs);
    XRig &r = *rig;
    const QPoint zoomPage = r.on(r.w->cmdMain(15));
    const auto setUp = [&] {
        r.w->cmdMain_Click(0);
        switch (longCase) {
        case LongCase::ConverterReset:
            r.child<QPushButton>("cmdGenlock_1")->click();
            break;
        case LongCase::OpenPanelRecall:
            // The converter runs other standards than the file's, so the recall sends them.
            r.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
            r.converter.setValue(QStringLiteral("out.format"), QStringLiteral("2"));
            r.w->cmdMain_Click(1);
            r.w->settingFiles().cmdFile_Click(0);
            r.w->settingFiles().openPanel().List201_Click(0);
            break;
        case LongCase::StandardChange:
            r.child<QPushButton>("cmdVidOut_12")->click();
            break;
        case LongCase::HeldShortcut:
            r.child<QPushButton>("cmdZoomReset")->click();
            r.child<QPushButton>("VZPL")->click();
            break;
        default:
            break;
        }
        untilTheWindowIsFree(20);
        QVERIFY2(controlNamed(first), qPrintable(first));
        showPageOf(controlNamed(first));
        QTest::qWait(200);
    };
    // The first action alone, or with the second `gapMs` after it.
    const auto script = [&](bool both) {
        return [&, both](XHands &h) {
            if (longCase == LongCase::HeldShortcut) {
                h.moveTo(r.away());
                XHands::pause(250);
                if (both) {
                    h.holdKey("t", true, 3000);
                    mark();
                } else {
                    h.key("t", true);
                }
                return;
            }
            h.moveTo(r.on(controlNamed(first)));
            XHands::pause(250);
            h.click();
            if (!both)
                return;
            XHands::pause(gapMs);
            h.moveTo(second.isEmpty() ? zoomPage : r.on(controlNamed(second)));
            h.click();
        };
    };
    int pressesOnMain = 0;
    const auto run = [&](bool both) {
        setUp();
        const PressesOn main(r.w->pic(0));
        Outcome o = perform(script(both), Conditions{false, lateMs, {}});
        // What the operation sends after the hands are done counts too.
        untilTheWindowIsFree(30);
        o.wire = r.converter.received();
        o.wire.removeAll(QStringLiteral("in.status?"));
        o.page = r.w->CurrentPage();
        pressesOnMain = main.count();
        return o;
    };
    if (longCase == LongCase::OpenPanelRecall)
        addSettingFile(databasePath(), QStringLiteral("Arena"));

    if (longCase == LongCase::HeldShortcut) {
        const Outcome alone = run(false);
        const Outcome held = run(true);
        QVERIFY2(!alone.wire.isEmpty(), "the zoom Reset sent nothing");
        const QString &blockStart = alone.wire.first();
        const auto blocksIn = [&blockStart](const QStringList &wire) { return int(wire.count(blockStart)); };
        const QString seen = QStringLiteral("alone: %1 | held: %2 (released after %3 lines)")
                                 .arg(alone.wire.join(QLatin1Char(' ')), held.wire.join(QLatin1Char(' ')))
                                 .arg(held.marked);
        QVERIFY2(held.marked >= 0, qPrintable(seen));
        QVERIFY2(blocksIn(held.wire.mid(0, held.marked)) >= 1, qPrintable(seen));
        QVERIFY2(blocksIn(held.wire.mid(held.marked)) <= 1, qPrintable(seen));
        return;
    }

    const Outcome alone = run(false);
    const Outcome both = run(true);
    const QString seen = QStringLiteral("alone: %1 | both: %2")
                             .arg(alone.wire.join(QLatin1Char(' ')), both.wire.join(QLatin1Char(' ')));
    QVERIFY2(!alone.wire.isEmpty(), qPrintable(seen));
    QVERIFY2(both.wire == alone.wire, qPrintable(seen));
    QCOMPARE(both.page, alone.page);
    QVERIFY(both.page != 15);
    // The second click was meant for the page the first one left.
    QCOMPARE(pressesOnMain, 0);
    if (second.isEmpty()) {
        // Once the operation is over, the same click shows the page.
        const Outcome after = perform(
            [&](XHands &h) {
                h.moveTo(zoomPage);
                XHands::pause(150);
                h.click();
            },
            Conditions{});
        QCOMPARE(after.page, 15);
    }
}

int main(int argc, char **argv)
{
    XServer x;
    if (const QString failed = x.start(); !failed.isEmpty()) {
        qCritical("%s", qPrintable(failed));
        return 1;
    }
    server = &x;
    // The real platform's input path: this test runs on the X server it started, whatever the
    // suite's platform is.
    qputenv("DISPLAY", x.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestXInput test;
    return QTest::qExec(&test, argc, argv);
}

