// A change of video standard is a long operation: what the operator clicks while it waits for
// the converter is refused, the page buttons included, and nothing of it acts once the change
// is over. The same click made after the change acts as usual.

#include "ShellRig.h"
#include "support/PlatformInput.h"

#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>

using namespace jvane;
using namespace jvane::test;

namespace {

// The roads a standard change takes: a new output or input standard (both end on the Main
// page), RGB input (the Video IN page stays, with its RGB panel), the HD clock divider (the whole
// push, then the clock's own format block).
enum class Change { OutputStandard, InputStandard, RgbInput, HdClock };

constexpr int VideoInPage = 8;
constexpr int VideoOutPage = 9;
constexpr int ZoomPage = 15;

struct Run {
    QStringList wire;
    int page = -1;
    // The page button was clicked while the change waited for the converter.
    bool clickedDuring = false;
};

enum class PageClick { None, During, After };

Run run(Change change, PageClick pageClick)
{
    PanelRig rig;
    rig.rgbSourceOnInput();
    const std::unique_ptr<frmJVaneLux> w = rig.activeWindow();
    // A click as the platform hands it over: Qt takes it when an event loop next serves input.
    const auto click = [&w](QWidget *control) {
        const QPoint at = control->mapTo(w.get(), control->rect().center());
        platform::press(w->windowHandle(), at);
        platform::release(w->windowHandle(), at);
    };
    const bool output = change == Change::OutputStandard || change == Change::HdClock;
    w->cmdMain_Click(output ? VideoOutPage : VideoInPage);
    const char *control = "cmdVidOut_2";
    if (change == Change::InputStandard)
        control = "cmdVidIn_2";
    else if (change == Change::RgbInput)
        control = "cmdVidIn_20";
    else if (change == Change::HdClock)
        control = "cmdHDClock";
    auto *button = w->findChild<QPushButton *>(QLatin1String(control));
    if (!button || !button->isEnabled()) {
        qWarning("%s is missing or disabled", control);
        return {};
    }
    rig.clock.advance(0.5);
    rig.converter.clearReceived();

    Run r;
    if (pageClick == PageClick::During) {
        // Every road sends the format block while it waits for the converter: the page button is
        // clicked during that wait.
        rig.converter.setObserver([&](const QByteArray &bytes) {
            if (!bytes.startsWith("Do/{in.format="))
                return;
            QTimer::singleShot(0, [&] {
                click(w->cmdMain(ZoomPage));
                r.clickedDuring = true;
            });
            rig.converter.setObserver({});
        });
    }
    click(button);
    platform::deliver();
    rig.clock.advance(1.0);
    if (pageClick == PageClick::After) {
        click(w->cmdMain(ZoomPage));
        platform::deliver();
        rig.clock.advance(1.0);
    }
    rig.converter.setObserver({});
    r.wire = rig.converter.received();
    r.wire.removeAll(QStringLiteral("in.status?"));
    r.page = w->CurrentPage();
    return r;
}

} // namespace

class TestShellStandardChange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void pageClickDuringTheChangeNeverActs_data();
    void pageClickDuringTheChangeNeverActs();
};

void TestShellStandardChange::pageClickDuringTheChangeNeverActs_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("pageAfterTheChange");
    const struct {
        Change change;
        int page;
        const char *name;
    } changes[] = {{Change::OutputStandard, 0, "Video OUT \"625-PAL\""},
                   {Change::InputStandard, 0, "Video IN \"625-PAL\""},
                   {Change::RgbInput, VideoInPage, "Video IN \"RGB\""},
                   {Change::HdClock, 0, "the HD clock divider"}};
    for (const auto &c : changes)
        QTest::addRow("%s", c.name) << c.change << c.page;
}

// The Zoom page button clicked while the change waits for the converter: the converter receives
// what the change alone sends, and the page shown is the one the change shows. Clicked once the
// change is over, the same button shows its page and sends nothing.
void TestShellStandardChange::pageClickDuringTheChangeNeverActs()
{
    QFETCH(Change, change);
    QFETCH(int, pageAfterTheChange);
    const Run alone = run(change, PageClick::None);
    // The wait the click is made in.
    QVERIFY2(std::any_of(alone.wire.cbegin(), alone.wire.cend(),
                         [](const QString &line) { return line.startsWith(QLatin1String("Do/{in.format=")); }),
             qPrintable(alone.wire.join(QLatin1Char(' '))));
    QCOMPARE(alone.page, pageAfterTheChange);

    const Run during = run(change, PageClick::During);
    QVERIFY(during.clickedDuring);
    QCOMPARE(during.wire, alone.wire);
    QCOMPARE(during.page, pageAfterTheChange);

    const Run after = run(change, PageClick::After);
    QCOMPARE(after.wire, alone.wire);
    QCOMPARE(after.page, ZoomPage);
}

QTEST_MAIN(TestShellStandardChange)
#include "tst_shell_standardchange.moc"
