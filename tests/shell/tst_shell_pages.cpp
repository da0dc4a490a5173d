/*
 * Loads the main window through ShellRig and checks how its pages behave. The tests cover the page
 * buttons and Tools tabs, which page is visible and highlighted after the load and after each
 * switch, and the keyboard that some pages bring up. They also check error boxes for failing
 * handlers and unknown pages, window size and layout faults at several sizes, and the network
 * lock-out. Each test function builds its own rig and window, so no state carries from one test to
 * the next. RecordingSource hands the window two RecordingPage objects, which count and answer the
 * calls the window makes on them.
 */
#include "ShellRig.h"

#include "shell/ColorSchemes.h"
#include "ui/ButtonArray.h"
#include "ui/WidgetColors.h"
#include "support/LayoutFaults.h"
#include "storage/pages/FilePage.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/TerminalPage.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// Turns a scheme's colour text into a QColor, so it can be compared with the backColor of a
// widget.
QColor color(const QString &text)
{
    return colorFromText(text);
}

// A subsystem's pages as its facade would hand them: one behind a page button, one as a Tools
// tab, each with a control array, recording what the window asks of them.
struct RecordingPage : Page {
    // The ButtonArray is created with new and parented to the page widget, which owns it. Only the
    // reference is kept. It has buttons 0 to 2 captioned a, b and c, and shows its selected button
    // in OptionSelectedColor.
    RecordingPage(QWidget *area, const char *array, ErrorReporter &errors)
        : page(new QWidget(area)),
          buttons(*new ButtonArray(QLatin1String(array), ButtonArray::range(0, 2, {"a", "b", "c"}), page, errors))
    {
        buttons.setScheme(&ColorValues::OptionColor, &ColorValues::OptionSelectedColor);
    }
    QWidget *widget() override { return page; }
    // Counts how often the window reports this page as shown, so the tests can tell a real switch
    // from none.
    void shown() override { ++shownCalls; }
    void paint(const ColorValues &colors) override { buttons.paint(colors); }
    // Selects the button whose index is the mirror's PulsePhase. The test sets PulsePhase to 1, so
    // buttons[1] takes the selected colour.
    void rehighlight(const SettingsMirror &mirror, const ColorValues &colors) override
    {
        buttons.select(mirror.PulsePhase, colors);
    }
    QWidget *page;
    ButtonArray &buttons;  // owned by the page widget
    int shownCalls = 0;
};

struct RecordingSource : PageSource {
    explicit RecordingSource(ErrorReporter &errors) : errors(errors) {}
    // Each call builds both pages anew and replaces any earlier ones. The first entry takes Main
    // place 7 with no caption. The second is inserted as Tools tab 1 captioned "Test Tab", which
    // moves "Aspect Ratio" from index 1 to index 2.
    std::vector<PageEntry> pages(QWidget *area) override
    {
        pan = std::make_unique<RecordingPage>(area, "cmdPanTest", errors);
        tab = std::make_unique<RecordingPage>(area, "cmdTabTest", errors);
        // Exit's place: every page with a subsystem of its own is handed already.
        return {{{PagePlace::Host::Main, 7, {}}, pan.get()},
                {{PagePlace::Host::Tools, 1, QStringLiteral("Test Tab")}, tab.get()}};
    }
    ErrorReporter &errors;
    std::unique_ptr<RecordingPage> pan;
    std::unique_ptr<RecordingPage> tab;
};

// Drops every error, for the ButtonArrays of the recording pages.
struct SilentErrors : ErrorReporter {
    void HandleError(const AppError &) override {}
};

} // namespace

class TestPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before any test function.
    void initTestCase() { useFusion(); }
    void captionsOfThePageButtons();
    void loadShowsTheMainPage();
    void mainPageRepeatsThePanReadouts_data();
    void mainPageRepeatsThePanReadouts();
    void handedPagesAreWiredThroughTheirPageObjects();
    void switchingHighlightsAndHides_data();
    void switchingHighlightsAndHides();
    void terminalShowsTheKeyboardUntilTheNextPage();
    void filePageOpensItsOpenPanel();
    void fileButtonErrorReachesTheErrorBox();
    void videoInShowsTheRgbPanelOnlyForRgb_data();
    void videoInShowsTheRgbPanelOnlyForRgb();
    void zoomShowsTheLockBox_data();
    void zoomShowsTheLockBox();
    void cancelButtonsAndTechSupport();
    void unknownPageIsReported();
    void windowFitsASmallScreenAndGrows();
    void everyPageReadable_data();
    void everyPageReadable();
    void networkLockout();
};

// captions is indexed by page number and holds 16 entries. The button at index i must carry that
// caption and be named cmdMain_i, and its page must be named pic_i.
void TestPages::captionsOfThePageButtons()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    const QStringList captions{"Main",     "File",      "Options",  "Tools",    "Presets", "Terminal",
                               "Help",     "Exit",      "Video IN", "Video OUT", "V Filter", "H Filter",
                               "Framing",  "Pan / Scroll", "Mattes", "Zoom"};
    for (int i = 0; i < frmJVaneLux::PageCount; ++i) {
        QCOMPARE(w->cmdMain(i)->text(), captions[i]);
        QCOMPARE(w->cmdMain(i)->objectName(), QStringLiteral("cmdMain_%1").arg(i));
        QCOMPARE(w->pic(i)->objectName(), QStringLiteral("pic_%1").arg(i));
    }
    const QTabWidget *tools = w->vsTabTools();
    QCOMPARE(tools->tabText(0), QStringLiteral("Video Options"));
    QCOMPARE(tools->tabText(1), QStringLiteral("Aspect Ratio"));
    QCOMPARE(tools->tabText(2), QStringLiteral("Comm. Setup"));
    const auto *options = w->findChild<QTabWidget *>("tabOptions");
    QCOMPARE(options->tabText(0), QStringLiteral("Database"));
    QCOMPARE(options->tabText(1), QStringLiteral("Comm. Setup"));
    QCOMPARE(w->windowTitle(), QStringLiteral("  J Vane Control"));
}

// The initial state is set to the opposite of what the load leaves behind. This shows that the
// load itself resets BatchUpdate to 0, AwaitReplies to 1 and StatusCheckBlocked to 0, rather than
// keeping what it was given.
void TestPages::loadShowsTheMainPage()
{
    ShellRig rig;
    PanelState initial = ShellRig::startupState();
    initial.BatchUpdate = 1;
    initial.AwaitReplies = 0;
    initial.StatusCheckBlocked = 1;
    auto w = rig.loadedWindow(initial);
    QCOMPARE(w->CurrentPage(), 0);
    QVERIFY(w->pic(0)->isVisible());
    for (int i = 1; i < frmJVaneLux::PageCount; ++i)
        QVERIFY(!w->pic(i)->isVisible());
    QCOMPARE(backColor(w->cmdMain(0)), color(w->state().colors.TabSelectedColor));
    QCOMPARE(backColor(w->cmdMain(1)), color(w->state().colors.TabColor));
    QVERIFY(w->isWindowEnabled());
    QCOMPARE(w->state().BatchUpdate, 0);
    QCOMPARE(w->state().AwaitReplies, 1);
    QCOMPARE(w->state().StatusCheckBlocked, 0);
    QCOMPARE(w->state().RestoreStatusColor, 1);
    QCOMPARE(w->state().RepeatCode, 99);
    QVERIFY(!w->keyboard()->isVisible());
    // The built-in tables are filled by the load.
    QCOMPARE(w->tables().PatternList.GetValue({0}).toString(), QStringLiteral("100% Color Bars"));
    // Loading with this state writes nothing to the port.
    QVERIFY(rig.port.writes().isEmpty());
}

void TestPages::mainPageRepeatsThePanReadouts_data()
{
    QTest::addColumn<bool>("portThere");
    QTest::newRow("port opened, pans sent") << true;
    QTest::newRow("no port device: nothing sent") << false;
}

// Whichever road the start-up took, the Main page's four pan read-outs show what the Pan / Scroll
// page shows, never empty boxes.
void TestPages::mainPageRepeatsThePanReadouts()
{
    // Without the port, only port 2 is reported as existing. The load then shows one box, which is
    // answered Ok in advance. Both start-up paths must fill the Main page read-outs.
    QFETCH(bool, portThere);
    ShellRig rig;
    if (!portThere) {
        rig.port.setExistingPorts({2});
        rig.dialogs.answer(Dialogs::Answer::Ok);
    }
    auto w = rig.loadedWindow();
    QCOMPARE(rig.dialogs.boxes().size(), portThere ? 0 : 1);
    const QList<std::pair<const char *, const char *>> pairs{
        {"lblPanHin", "lblxi"}, {"lblPanVin", "lblyi"}, {"lblPanHout", "lblxo"}, {"lblPanVout", "lblyo"}};
    // Each Main page line edit is compared with its label on page 13, the Pan / Scroll page. For
    // example, lblPanHin must read the same as lblxi.
    for (const auto &[readout, label] : pairs) {
        auto *box = w->pic(0)->findChild<QLineEdit *>(QLatin1String(readout));
        auto *shown = w->pic(13)->findChild<QLabel *>(QLatin1String(label));
        // Checked before the dereference below, so a renamed control fails the row with its name
        // instead of crashing.
        QVERIFY2(box && shown, readout);
        QVERIFY2(!box->text().isEmpty(), readout);
        QCOMPARE(box->text(), shown->text());
    }
}

// Every page widget must be pic(i) itself or lie inside it. This includes page 7, which holds the
// page from the source at Exit's place.
void TestPages::handedPagesAreWiredThroughTheirPageObjects()
{
    ShellRig rig;
    SilentErrors errors;
    RecordingSource source(errors);
    rig.pageSources.push_back(&source);
    auto w = rig.loadedWindow();
    for (int i = 0; i < frmJVaneLux::PageCount; ++i)
        QVERIFY(w->page(i)->widget() == w->pic(i) || w->pic(i)->isAncestorOf(w->page(i)->widget()));
    QVERIFY(w->pic(7) == source.pan->page || w->pic(7)->isAncestorOf(source.pan->page));
    QCOMPARE(w->vsTabTools()->tabText(1), QStringLiteral("Test Tab"));
    QCOMPARE(w->vsTabTools()->tabText(2), QStringLiteral("Aspect Ratio"));

    // The page button shows the page and runs its own rules, inside the window's own.
    w->state().RepeatCode = 42;
    QTest::mouseClick(w->cmdMain(7), Qt::LeftButton);
    QCOMPARE(source.pan->shownCalls, 1);
    QVERIFY(source.pan->page->isVisible());
    QCOMPARE(w->state().RepeatCode, 99);
    QVERIFY(w->isWindowEnabled());
    QCOMPARE(backColor(w->cmdMain(7)), color(w->state().colors.TabSelectedColor));

    // A scheme change repaints the page's control array and highlights the choice in force.
    w->state().mirror.PulsePhase = 1;
    // Choosing scheme 2 repaints every page with that scheme. With PulsePhase 1, only buttons[1]
    // of the Main page takes the selected colour, while buttons[0] and the buttons of the tab page
    // keep the plain option colour.
    w->optColors_Click(2);
    const ColorValues c = colorSchemeValues(2);
    QCOMPARE(backColor(source.pan->buttons[1]), color(c.OptionSelectedColor));
    QCOMPARE(backColor(source.pan->buttons[0]), color(c.OptionColor));
    QCOMPARE(backColor(source.tab->buttons[2]), color(c.OptionColor));
    QCOMPARE(backColor(source.pan->page), color(c.BackgroundColor));

    // Choosing the tab runs the tab page's rules.
    w->cmdMain_Click(3);
    QCOMPARE(source.tab->shownCalls, 0);
    w->vsTabTools()->setCurrentIndex(1);
    QCOMPARE(source.tab->shownCalls, 1);
}

// A step of 42 is in progress before each switch. The Main page and the Terminal page keep it, and
// every other target resets it to 99, even when the page is already showing (12 to 12).
void TestPages::switchingHighlightsAndHides_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("repeatCode");  // RepeatCode afterwards (a step of 42 was in progress)
    QTest::newRow("Main to Tools") << 0 << 3 << 99;
    QTest::newRow("Tools to Main") << 3 << 0 << 42;  // the Main page leaves the step alone
    QTest::newRow("Help to Video OUT") << 6 << 9 << 99;
    QTest::newRow("same page again") << 12 << 12 << 99;
    QTest::newRow("to Terminal") << 15 << 5 << 42;
}

void TestPages::switchingHighlightsAndHides()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, repeatCode);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->cmdMain_Click(from);
    w->state().RepeatCode = 42;
    // The exchange-files frame is shown before the switch, to check that any page switch hides it
    // again.
    w->findChild<QWidget *>("Frame_33")->show();
    w->cmdMain_Click(to);
    QCOMPARE(w->CurrentPage(), to);
    QVERIFY(w->pic(to)->isVisible());
    if (from != to)
        QVERIFY(!w->pic(from)->isVisible());
    QVERIFY(w->findChild<QWidget *>("Frame_33")->isHidden());
    // Only the target button takes TabSelectedColor, and every other page button gets TabColor.
    for (int i = 0; i < frmJVaneLux::PageCount; ++i) {
        const QString expected = i == to ? w->state().colors.TabSelectedColor : w->state().colors.TabColor;
        QCOMPARE(backColor(w->cmdMain(i)), color(expected));
    }
    QCOMPARE(w->state().RepeatCode, repeatCode);
    QVERIFY(w->isWindowEnabled());
    QVERIFY(rig.port.writes().isEmpty());
}

// Entering the Terminal page clears txt2 and shows the keyboard. A repeated click on the same page
// keeps the keyboard, and moving to page 2 hides it.
void TestPages::terminalShowsTheKeyboardUntilTheNextPage()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->terminal()->txt2()->setText(QStringLiteral("old"));
    w->cmdMain_Click(5);
    QVERIFY(w->keyboard()->isVisible());
    QVERIFY(w->KeyboardPageActive());
    QVERIFY(w->terminal()->txt2()->text().isEmpty());
    w->cmdMain_Click(5);  // the page already shown: the keyboard stays
    QVERIFY(w->keyboard()->isVisible());
    w->cmdMain_Click(2);
    QVERIFY(!w->keyboard()->isVisible());
    QVERIFY(!w->KeyboardPageActive());
}

// The File page counts as a keyboard page, yet the Open panel alone does not show the keyboard.
// Panel 0 is the only one visible, and only its button takes FileSelectedColor.
void TestPages::filePageOpensItsOpenPanel()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->cmdMain_Click(1);
    FilePage *file = w->filePage();
    QVERIFY(w->KeyboardPageActive());
    QVERIFY(file->panel(0)->isVisible());
    for (int i = 1; i < 5; ++i)
        QVERIFY(!file->panel(i)->isVisible());
    QCOMPARE(backColor(file->cmdFile(0)), color(w->state().colors.FileSelectedColor));
    QCOMPARE(backColor(file->cmdFile(3)), color(w->state().colors.FileColor));
    QVERIFY(!w->keyboard()->isVisible());
    // Save and Options bring the keyboard; Delete takes it away again.
    QTest::mouseClick(file->cmdFile(1), Qt::LeftButton);
    QVERIFY(file->panel(1)->isVisible() && w->keyboard()->isVisible());
    QTest::mouseClick(file->cmdFile(2), Qt::LeftButton);
    QVERIFY(file->panel(2)->isVisible() && !w->keyboard()->isVisible());
    QTest::mouseClick(file->cmdFile(3), Qt::LeftButton);
    QVERIFY(file->changeVersionSlot()->isVisible() && w->keyboard()->isVisible());
}

// The handler disables the window and then throws. The click must turn the AppError into one box
// whose text is "Error: ", then the description, a carriage return, "Source:" and the source. The
// window must be enabled again, and the terminator must not be called.
void TestPages::fileButtonErrorReachesTheErrorBox()
{
    // The File page's buttons run the settings storage's handlers; an error in one is the
    // operator's box, never an exception through the event loop.
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->cmdMain_Click(1);
    w->filePage()->setHandler([&](int index) {
        w->setWindowEnabled(false);
        throw AppError(3021, QStringLiteral("Either BOF or EOF is True"), QStringLiteral("cmdFile_Click %1").arg(index));
    });
    rig.dialogs.answer(Dialogs::Answer::Ok);
    QTest::mouseClick(w->filePage()->cmdFile(2), Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(), QStringList{"Error: Either BOF or EOF is True\rSource:cmdFile_Click 2"});
    QVERIFY(w->isWindowEnabled());
    QCOMPARE(rig.terminator.calls, 0);
}

// Only format code "20" shows the RGB panel Frame_9. Other codes and text that is not a number
// hide it.
void TestPages::videoInShowsTheRgbPanelOnlyForRgb_data()
{
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<bool>("panel");
    QTest::newRow("RGB") << "20" << true;
    QTest::newRow("1080i") << "10" << false;
    QTest::newRow("NTSC") << "0" << false;
    QTest::newRow("not a number") << "x" << false;
}

void TestPages::videoInShowsTheRgbPanelOnlyForRgb()
{
    QFETCH(QString, inFormat);
    QFETCH(bool, panel);
    ShellRig rig;
    auto w = rig.loadedWindow();
    // The first visit with "20" leaves the panel visible, and the trip through page 0 makes the
    // second click a real switch. A hidden panel at the end therefore comes from the revisit with
    // the new format.
    w->state().mirror.InFormat = QStringLiteral("20");
    w->cmdMain_Click(8);
    w->state().mirror.InFormat = inFormat;
    w->cmdMain_Click(0);
    w->cmdMain_Click(8);
    QCOMPARE(w->findChild<QWidget *>("Frame_9")->isVisible(), panel);
}

// "1" writes X into the lock box and "0" clears it. Any other value leaves the previous text as it
// was.
void TestPages::zoomShowsTheLockBox_data()
{
    QTest::addColumn<QString>("zoomLock");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("shown");
    QTest::newRow("locked") << "1" << "" << "X";
    QTest::newRow("free") << "0" << "X" << "";
    QTest::newRow("other value leaves it") << "" << "X" << "X";
}

void TestPages::zoomShowsTheLockBox()
{
    QFETCH(QString, zoomLock);
    QFETCH(QString, before);
    QFETCH(QString, shown);
    ShellRig rig;
    auto w = rig.loadedWindow();
    auto *lock = w->findChild<QLineEdit *>("txtHVCheck");
    lock->setText(before);
    w->state().mirror.ZoomLock = zoomLock;
    w->cmdMain_Click(15);
    QCOMPARE(lock->text(), shown);
}

// Page 12 has cmdCancel_0 and page 5 has cmdCancel_1. Each returns the window to page 0 and hides
// the keyboard. The Tech. Support button toggles its panel: the first click shows it and the
// second hides it.
void TestPages::cancelButtonsAndTechSupport()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    for (int page : {12, 5}) {
        w->cmdMain_Click(page);
        auto *cancel = w->findChild<QPushButton *>(QStringLiteral("cmdCancel_%1").arg(page == 12 ? 0 : 1));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(w->CurrentPage(), 0);
        QVERIFY(!w->keyboard()->isVisible());
    }
    w->cmdMain_Click(6);
    auto *panel = w->findChild<QWidget *>("picTechSupport");
    QVERIFY(!panel->isVisible());
    auto *tech = w->findChild<QPushButton *>("cmdTechSupport");
    QCOMPARE(tech->text(), QStringLiteral("Tech. Support"));
    QTest::mouseClick(tech, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    QCOMPARE(w->findChild<QLabel *>("lblTechnicalSupport")->text(), QStringLiteral("Technical Support:"));
    QCOMPARE(w->findChild<QPushButton *>("cmdVersion")->text(), QStringLiteral("&Version"));
    QTest::mouseClick(tech, Qt::LeftButton);
    QVERIFY(!panel->isVisible());
}

// 16 is one past cmdMain_15. The window must report it in a box and stay on page 0, enabled,
// without calling the terminator.
void TestPages::unknownPageIsReported()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    rig.dialogs.answer(Dialogs::Answer::Ok);
    w->cmdMain_Click(16);
    QCOMPARE(rig.dialogs.texts(), QStringList{"Error: Subscript out of range\rSource:cmdMain_Click"});
    QCOMPARE(w->CurrentPage(), 0);
    QVERIFY(w->isWindowEnabled());
    QCOMPARE(rig.terminator.calls, 0);
}

// The opened size must fit 1000 by 680. The window must still be able to grow past 1024 by 768,
// and its pages must grow with it.
void TestPages::windowFitsASmallScreenAndGrows()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    const QSize opened = w->size();
    // Room on a 1024 x 768 screen for the title bar, the frame and a task bar.
    QVERIFY2(opened.width() <= 1000 && opened.height() <= 680, qPrintable(QStringLiteral("%1 x %2").arg(opened.width()).arg(opened.height())));
    QVERIFY(w->minimumSize().width() <= opened.width() && w->minimumSize().height() <= opened.height());
    QVERIFY(w->maximumSize().width() > 1024 && w->maximumSize().height() > 768);

    QWidget *area = w->findChild<QWidget *>("pageArea");
    const QSize areaOpened = area->size();
    w->resize(1024, 768);
    // Lets the layouts apply the resize before the sizes are read.
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), QSize(1024, 768));
    QVERIFY(area->width() > areaOpened.width() && area->height() > areaOpened.height());
    // The pages grow with the area.
    QCOMPARE(w->pic(0)->size(), area->size());
}

// An empty QSize is not valid, so that row skips the resize and checks the window as it opened.
void TestPages::everyPageReadable_data()
{
    QTest::addColumn<QSize>("size"); // empty: as the window opens
    QTest::newRow("as opened") << QSize();
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("smallest") << QSize(1, 1);
}

// Every page except Exit is checked. Page 6 also opens the tech support panel, and page 1 opens
// File button 3, which shows the Change Version slot and the keyboard, so those parts are checked
// as well. The keyboard's rectangle is mapped into window coordinates and passed to layoutFaults
// with the page area.
void TestPages::everyPageReadable()
{
    QFETCH(QSize, size);
    ShellRig rig;
    auto w = rig.loadedWindow();
    if (size.isValid())
        w->resize(size);
    QCoreApplication::processEvents();
    QWidget *area = w->findChild<QWidget *>("pageArea");
    const QSize shown = w->size();
    for (int i = 0; i < frmJVaneLux::PageCount; ++i) {
        if (i == frmJVaneLux::ExitPage)
            continue;
        w->cmdMain_Click(i);
        if (i == 6)
            w->cmdTechSupport_Click();
        if (i == 1)
            w->filePage()->cmdFile_Click(3);
        QCoreApplication::processEvents();
        const QRect keyboard = w->keyboard()->isVisible()
                                   ? QRect(w->keyboard()->mapTo(w.get(), QPoint(0, 0)), w->keyboard()->size())
                                   : QRect();
        // Every tab of a tab page too.
        auto *tabs = w->pic(i)->findChild<QTabWidget *>();
        // A page without a tab widget runs this loop once, with tabs null and nothing to select.
        for (int tab = 0; tab < (tabs ? tabs->count() : 1); ++tab) {
            if (tabs)
                tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            const QString where = w->cmdMain(i)->text() + (tabs ? QStringLiteral(" / ") + tabs->tabText(tab) : QString());
            const QStringList faults = layoutFaults(area, keyboard) + layoutFaults(w.get(), QRect());
            QVERIFY2(faults.isEmpty(), qPrintable(where + ": " + faults.join(", ")));
            // Every control of the page lies inside the window.
            for (QWidget *control : w->pic(i)->findChildren<QWidget *>()) {
                if (control->isVisible())
                    QVERIFY2(w->rect().contains(QRect(control->mapTo(w.get(), QPoint(0, 0)), control->size())),
                             qPrintable(where + ": outside the window: " + control->objectName()));
            }
        }
        // The size is taken after the resize and before any page is shown, so any page that
        // resizes the window fails here.
        QCOMPARE(w->size(), shown);  // showing a page never resizes the window
    }
}

// Lifting a lock-out that was never set must leave a button disabled by its own page as it is.
void TestPages::networkLockout()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    QTabWidget *tools = w->vsTabTools();
    // Not locked: lifting changes nothing.
    w->terminal()->cmdSend()->setEnabled(false);
    w->liftNetworkLockOut();
    QVERIFY(!w->terminal()->cmdSend()->isEnabled());

    // Locking moves the Tools tabs to index 2 and disables tabs 0 and 1. It also disables the
    // listed page, port, terminal and keyboard buttons, while the control-mode buttons and
    // cmdMain_7 stay enabled.
    w->NetworkLockOut();
    QCOMPARE(tools->currentIndex(), 2);
    QVERIFY(!tools->isTabEnabled(0) && !tools->isTabEnabled(1));
    for (const char *name : {"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_7"})
        QVERIFY2(w->findChild<QPushButton *>(name)->isEnabled(), name);
    for (const char *name : {"cmdMain_0", "cmdMain_1", "cmdComPort_1", "cmdTimer7OnOff", "cmdSend", "AlphaKey_0",
                             "cmdTechSupport"})
        QVERIFY2(!w->findChild<QPushButton *>(name)->isEnabled(), name);

    // Lifting re-enables tabs 0 and 1 and the buttons the lock disabled, and the Tools tabs stay
    // on index 2.
    w->liftNetworkLockOut();
    QVERIFY(tools->isTabEnabled(0) && tools->isTabEnabled(1));
    QCOMPARE(tools->currentIndex(), 2);
    for (const char *name : {"cmdMain_0", "cmdMain_1", "cmdComPort_1", "AlphaKey_0"})
        QVERIFY2(w->findChild<QPushButton *>(name)->isEnabled(), name);
    // A button its own page had disabled stays so.
    QVERIFY(!w->terminal()->cmdSend()->isEnabled());
}

QTEST_MAIN(TestPages)
#include "tst_shell_pages.moc"
