/*
 * Assembles the main control window from its members, wires the link, geometry, lock-out and error
 * reporting, and runs the program's load, page switching, colouring and shutdown. The constructor
 * fills three step lists and Form_Load runs the load steps in a fixed order inside an error guard.
 * cmdMain_Click switches the one visible page and applies that page's rules for the keyboard and
 * repeat. paintScheme spreads the colour scheme over the window, every page, the keyboard, the
 * link and the video controls. stopTimers runs the unload steps once, however the window closes,
 * and network control is built on first request.
 */
#include "shell/frmJVaneLux.h"

#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/Terminator.h"
#include "ui/WidgetColors.h"
#include "common/RandomSource.h"
#include "ui/BusyPointer.h"
#include "shell/ChangeVersionCodes.h"
#include "shell/FirmwareDownload.h"
#include "shell/FirmwareLinkHost.h"
#include "shell/ColorSchemes.h"
#include "video/ConverterActions.h"
#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "geometry/pages/ControlViews.h"
#include "geometry/pages/GeometryPages.h"
#include "video/pages/AspectRatioTab.h"
#include "video/pages/VideoFormatPages.h"
#include "video/pages/VideoSettingsPages.h"
#include "shell/OnScreenKeyboard.h"
#include "ui/ButtonArray.h"
#include "ui/PageKit.h"
#include "ui/PagePainter.h"
#include "storage/pages/FilePage.h"
#include "storage/pages/StoragePages.h"
#include "link/CommPort.h"
#include "link/pages/CommSetupWidget.h"
#include "link/ModuleConfig.h"
#include "link/NetworkService.h"
#include "link/StatusTimer.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace jvane {

using pagekit::indexed;

namespace {

// A caption's position is the page index that cmdMain_Click, pic and page take, e.g. 0 is Main.
const char *const pageCaptions[frmJVaneLux::PageCount] = {
    "Main",     "File",      "Options",  "Tools",    "Presets", "Terminal",     "Help",   "Exit",
    "Video IN", "Video OUT", "V Filter", "H Filter", "Framing", "Pan / Scroll", "Mattes", "Zoom",
};

} // namespace

// Each initializer uses only members set up earlier in this list. For example, context_ takes
// link_->line(), geometry_ takes context_, and geometryControls_ takes geometry_. The window-busy
// functions all act on inputLock_, which is built first.
frmJVaneLux::frmJVaneLux(const ShellServices &services, const PanelState &initial, QWidget *parent)
    : QWidget(parent, Qt::Window),
      services_(services),
      state_(initial),
      inputLock_(this),
      wheel_(this),
      windowBusy_(WindowBusy::Window{[this](bool locked) { inputLock_.setLocked(locked); }, &BusyPointer::set,
                                     [this] { return inputLock_.isLocked(); }, &BusyPointer::isBusy,
                                     [this](bool held) { inputLock_.setHeld(held); },
                                     [this] { inputLock_.dropHeld(); },
                                     [this](bool refused) { inputLock_.setRefusingOutright(refused); }}),
      noticedBoxes_(services.dialogs, windowBusy_),
      dialogs_(noticedBoxes_),
      errorBox_(dialogs_, services.terminator, initial.ExeName.toUpper(),
                [this] { setWindowEnabled(true); }),
      connection_(errorLog_),
      DataConnection_(connection_),
      screen_(state_, DataConnection_, *this),
      link_(std::make_unique<DeviceLink>(LinkServices{state_, services.port, services.clock, dialogs_,
                                                      services.terminator, *this, windowBusy_})),
      context_{state_, services.clock, dialogs_, *this, windowBusy_, *this, link_->line()},
      geometry_(std::make_unique<Geometry>(context_, [&port = services.port] { return port.portOpen(); })),
      geometryControls_(std::make_unique<GeometryControls>(*geometry_, tables_.ConvTypeTable)),
      lockout_(this),
      settingFiles_(context_, DataConnection_,
                    [this] { video_->SetJvane(); },
                    [this](const QString &name) { showFileStatus(name); })
{
    setObjectName(QStringLiteral("frmJVaneLux"));
    // Whether the operator's input waits out the program's waits is the input lock's to say.
    services.clock.setInputWaits([this] { return inputLock_.inputWaits(); });
    // These calls let the link save the screen, lift the lock-out and switch the flash-upgrade
    // button without knowing the window.
    LinkCalls &calls = link_->calls();
    calls.Save_Screen = [this] { screen_.Save_Screen(); };
    calls.liftNetworkLockOut = [this] { liftNetworkLockOut(); };
    calls.setFlashUpgradeEnabled = [this](bool enabled) { setFlashUpgradeEnabled(enabled); };
    setWindowTitle(QStringLiteral("  J Vane Control"));

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    QStringList captions;
    for (const char *caption : pageCaptions)
        captions += QLatin1String(caption);
    // The array covers indexes 0 to PageCount - 1, matching the caption table.
    cmdMain_ = new ButtonArray(QStringLiteral("cmdMain"), ButtonArray::range(0, PageCount - 1, captions), this, *this);
    cmdMain_->setScheme(&ColorValues::TabColor, &ColorValues::TabSelectedColor);
    cmdMain_->onClick([this](int index) { cmdMain_Click(index); });
    for (QPushButton *b : cmdMain_->buttons()) {
        b->setMinimumSize(110, 30);
        b->setMouseTracking(true);
        // The filter receives mouse moves over the page buttons, which eventFilter uses to reset
        // the keyboard.
        b->installEventFilter(this);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    buildFacades();
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("pageArea"));
    // Input kept behind a page switch is refused only where the page changed under it.
    inputLock_.setPageArea(area);
    buildPages(area);
    // Room for the smallest size of every page, so showing a page never resizes the window.
    QSize smallest(0, 0);
    QSize natural(0, 0);
    for (QWidget *page : pages_) {
        smallest = smallest.expandedTo(page->minimumSizeHint());
        natural = natural.expandedTo(page->sizeHint());
    }
    area->setMinimumSize(smallest);

    auto *bar = new QWidget(this);
    buildStatusBar(bar);

    auto *top = new QHBoxLayout;
    top->addLayout(buttons);
    top->addWidget(area, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 2);
    layout->addLayout(top, 1);
    layout->addWidget(bar);

    // The window opens at its layouts' size as far as a 1024 x 768 screen holds it with a title
    // bar and a task bar, and grows with its layouts when enlarged.
    const QSize roomy = minimumSizeHint() + (natural - smallest).expandedTo(QSize(0, 0));
    resize(roomy.boundedTo(DefaultSizeLimit).expandedTo(minimumSizeHint()));

    // Form_Load runs these steps in a fixed order and skips any left empty.
    loadSteps_.fillTables = [this] {
        FillBuiltInTables(tables_);
        geometryPages_->zoomControls()->bindFitModeList(tables_.ConvTypeList);
    };
    loadSteps_.openInitialRow = [this] { screen_.OpenInitialRecordset(); };
    loadSteps_.initializeSettings = [this] { screen_.InitializeSettings(); };
    loadSteps_.zoomToWire = [this] { geometry_->ZoomToWire(); };
    // A stored port number of 0 opens port 1.
    loadSteps_.openPort = [this] { link_->cmdComPort_Click(state_.ComPort == 0 ? 1 : state_.ComPort); };
    loadSteps_.push = [this] { video_->SetJvane(); };

    // A database another program holds is waited for as the converter is: through the clock,
    // the window held and served meanwhile.
    connection_.setWaitServices(services.clock, &windowBusy_);
    exitSteps_.saveScreen = [this] { screen_.Save_Screen(); };
    // Returns no value when the exchange brings no reply or a reply that is not a value.
    exitSteps_.queryValue = [this](const QString &command) -> std::optional<QString> {
        // Only a value reply of this very exchange counts.
        const auto reply = link_->line().exchange(command, 0.1, state_.AwaitReplies, 1);
        if (reply && reply->isValue())
            return reply->value.toString();
        return std::nullopt;
    };
    exitSteps_.send = [this](const QString &command) { link_->line().exchange(command, 0.1, state_.AwaitReplies, 1); };
    exitSteps_.networkModeActive = [this] { return state_.NetworkModeActive; };
    exitSteps_.tellClient = [this](const QString &text) {
        if (NetworkClient *client = link_->networkClient())
            client->AcceptPresetsFromJVane(text);
    };
    // stopTimers runs these two steps once, stopping the repeat engine and the status timer.
    unloadSteps_.push_back([this] { geometryControls_->repeat().stop(); });
    unloadSteps_.push_back([this] { link_->statusTimer().stop(); });
    geometryControls_->repeat().setButtonsHeld(anyMouseButtonHeld);
    // After the lock-out the format buttons are what the installed modules allow, whatever a
    // push under network control asked of them meanwhile.
    lockout_.setAfterLift([this] {
        // The effect is recomputed from the installed modules and the mirrored formats at lift
        // time. Buttons change only when it reports a change, and errors go to the error box.
        guarded(
            [this] {
                const ModuleConfigEffect effect =
                    moduleConfigEffect(state_.ModuleConfig, state_.mirror.InFormat, state_.mirror.OutFormat);
                if (effect.changes)
                    video_->standards().applyButtonStates(effect.buttons);
            },
            errorBox(*this));
    });
    // After a lock-out is applied, the Comm. Setup tab is brought forward.
    lockout_.setAfterApply([this] { showCommSetup(); });
    wireLockOuts();

    // What the link shows in the status bar.
    LinkDisplay &display = link_->display();
    connect(&display, &LinkDisplay::statusText, stat_[0], &QLabel::setText);
    connect(&display, &LinkDisplay::statusToolTip, stat_[0], &QLabel::setToolTip);
    connect(&display, &LinkDisplay::fileNameColorRestored, this,
            [this](const QString &color) { setForeColor(stat_[1], color); });

    // A log that cannot be written is told once, after the failing call's own error box.
    errorLog_.setWriteFailureReport([this](const AppError &error) {
        // The error is copied into the queued call, so it stays valid after the failing call has
        // ended.
        QMetaObject::invokeMethod(this, [this, error] { HandleError(error); }, Qt::QueuedConnection);
    });

    // The port closes itself when the line breaks and says so once; the operator hears it once.
    connect(&services_.port, &CommPort::lineFailed, this, &frmJVaneLux::reportLineFailure,
            Qt::QueuedConnection);
}

void frmJVaneLux::wireLockOuts()
{
    // The three comm control buttons and the Exit page button are exempt from the network
    // lock-out.
    lockout_.setExemptButtons({commSetup_->cmdControl(0), commSetup_->cmdControl(1), commSetup_->cmdControl(2),
                               cmdMain(ExitPage)});
    lockout_.setToolsTabs(vsTabTools());

    const PatternLock &patterns = actions_->controls().patternLock;
    connect(&patterns, &PatternLock::lockChanged, this, [this](bool locked) {
        // While patterns are locked, each page in LockedPages, the video controls and the listed
        // frames are disabled. Unlocking enables them again.
        for (int page : PatternLock::LockedPages)
            cmdMain(page)->setEnabled(!locked);
    });
    connect(&patterns, &PatternLock::lockChanged, &video_->controls(), &VideoControls::setPatternLocked);
    const AspectRatioTab *aspect = videoPages_->aspectRatioTab();
    const QList<QWidget *> frames{aspect->outputFrame(), aspect->inputFrame(), commSetup_->modesFrame(),
                                  shellControls_.upgradeFrame, commSetup_->statusFrame()};
    for (QWidget *frame : frames)
        connect(&patterns, &PatternLock::lockChanged, frame, [frame](bool locked) { frame->setEnabled(!locked); });
}

void frmJVaneLux::reportLineFailure(const QString &reason)
{
    // Network control leaves first. If leaving fails, its error goes to HandleError, and the line
    // failure message is still shown afterwards.
    if (network_)
        guarded([this] { network_->control().leaveAfterLineFailure(); },
                [this](const AppError &e) { HandleError(e); });
    dialogs_.message(
        QStringLiteral("The line to the converter failed: %1\r\nThe port is closed. Choose a port on "
                       "the Tools page to connect again.")
            .arg(reason),
        state_.ExeName.toUpper() + QStringLiteral(" Communication problem!"), Dialogs::Buttons::Ok,
        Dialogs::Icon::Warning);
}

void frmJVaneLux::closeDatabase()
{
    // The body is empty: the condition itself calls TerminateConnection until it returns zero or
    // less or the connection is closed.
    while (connection_.isOpen() && connection_.TerminateConnection() > 0) {
    }
}

frmJVaneLux::~frmJVaneLux()
{
    // Clears the function set in the constructor, which captures this.
    services_.clock.setInputWaits({});
}

QWidget *frmJVaneLux::pic(int index) const
{
    // Any index outside 0..PageCount - 1 yields nullptr.
    return index >= 0 && index < PageCount ? pages_[index] : nullptr;
}

QPushButton *frmJVaneLux::cmdMain(int index) const
{
    return cmdMain_->button(index);
}

Page *frmJVaneLux::page(int index) const
{
    return index >= 0 && index < PageCount ? pageObjects_[index] : nullptr;
}

std::vector<Page *> frmJVaneLux::allPages() const
{
    std::vector<Page *> all(std::begin(pageObjects_), std::end(pageObjects_));
    all.insert(all.end(), tabPages_.begin(), tabPages_.end());
    return all;
}

QLabel *frmJVaneLux::Stat(int index) const
{
    // Numbered from 1: Stat(1) is stat_[0] and Stat(2) is stat_[1]. Any other index yields
    // nullptr.
    return index == 1 || index == 2 ? stat_[index - 1] : nullptr;
}

void frmJVaneLux::HandleError(const AppError &error)
{
    errorBox_.HandleError(error);
}

void frmJVaneLux::setWindowEnabled(bool enabled)
{
    // Disabling marks the window busy, unless a hold keeps it as it is.
    windowBusy_.setBusyUnlessHeld(!enabled);
}

void frmJVaneLux::showKeyboard(bool shown)
{
    keyboard_->setVisible(shown);
    if (shown)
        keyboard_->raise();
}

void frmJVaneLux::Form_Load()
{
    // Step functions left unset are skipped.
    const auto run = [](const std::function<void()> &step) {
        if (step)
            step();
    };
    guarded(
        [&] {
            run(loadSteps_.fillTables);
            // Without its stored screen state the panel still comes up, on the mirror's
            // defaults, so the operator can work and Exit cleanly.
            const bool rowOpen = guarded([&] { run(loadSteps_.openInitialRow); },
                                         [this](const AppError &e) {
                                             HandleError(e);
                                             windowBusy_.setPointer(true);
                                         });
            SetColorScheme(state_.ColorScheme, state_.colors);
            paintScheme();
            // The flags are reset before settings are initialised and pushed, so stale values from
            // the stored row do not block them.
            state_.BatchUpdate = 0;
            state_.StatusCheckBlocked = 0;
            state_.AwaitReplies = 1;
            if (rowOpen)
                run(loadSteps_.initializeSettings);
            run(loadSteps_.zoomToWire);
            run(loadSteps_.openPort);
            // The Main page is shown before the push, and the pointer is set busy for the push's
            // duration.
            cmdMain_Click(0);
            windowBusy_.setPointer(true);
            run(loadSteps_.push);
            state_.RestoreStatusColor = 1;
        },
        [this](const AppError &e) {
            // Any other load error is reported and the pointer released, so the operator can still
            // work.
            HandleError(e);
            windowBusy_.setPointer(false);
        });
    // The push names the stored values it had to mend; this is for a load that ended before.
    reportMendedValues(dialogs_, state_);
}

void frmJVaneLux::Form_KeyDown(int keyCode, int shift)
{
    Q_UNUSED(shift);
    guarded(
        [&] {
            // Both the Escape key and code 27 unload the window.
            if (keyCode == Qt::Key_Escape || keyCode == 27)
                Form_Unload();
        },
        errorBox(*this));
}

void frmJVaneLux::stopTimers()
{
    // The flag makes repeated calls harmless: Form_Unload calls this, then close() triggers
    // closeEvent, which calls it again.
    if (timersStopped_)
        return;
    timersStopped_ = true;
    for (const auto &step : unloadSteps_)
        step();
}

void frmJVaneLux::Form_Unload()
{
    guarded(
        [&] {
            stopTimers();
            // close() leads to closeEvent, which accepts the close.
            close();
        },
        errorBox(*this));
}

void frmJVaneLux::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is passed on as code 27 with the modifiers. Other keys go to the base class.
        Form_KeyDown(27, int(event->modifiers()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmJVaneLux::closeEvent(QCloseEvent *event)
{
    guarded([&] { stopTimers(); }, errorBox(*this));
    event->accept();
}

bool frmJVaneLux::eventFilter(QObject *watched, QEvent *event)
{
    // Over a page button or a status label, the keyboard's keys are reset only when the current
    // page uses the keyboard. Everywhere else a move always resets them.
    if (event->type() == QEvent::MouseMove && keyboard_) {
        const auto pageButtons = cmdMain_->buttons();
        const bool overPageButtonOrStatus =
            std::find(pageButtons.begin(), pageButtons.end(), watched) != pageButtons.end()
            || watched == stat_[0] || watched == stat_[1];
        if (overPageButtonOrStatus) {
            if (keyboardPageActive_)
                keyboard_->ResetKeys();
        } else {
            keyboard_->ResetKeys();  // the File and Terminal pages, their panels, the keyboard
        }
    }
    // The event is passed on and never consumed here.
    return QWidget::eventFilter(watched, event);
}

void frmJVaneLux::cmdMain_Click(int index)
{
    // On an error, the window is enabled again before any termination.
    guarded([&] { switchPage(index); },
            [&](const AppError &e) {
                HandleError(e);
                setWindowEnabled(true);
                // An error anywhere in Exit still ends the program.
                if (index == ExitPage)
                    services_.terminator.terminate(ExitSequence::ExitCode);
            });
}

void frmJVaneLux::switchPage(int index)
{
    // An out-of-range index throws, and cmdMain_Click's handler reports the error.
    if (index < 0 || index >= PageCount)
        throw AppError::subscriptOutOfRange(QStringLiteral("cmdMain_Click"));
    // Counted with the operation it may run inside (the push ends on the Main page), so the
    // window comes back only when that ends too.
    WindowBusy::Hold busy(windowBusy_);
    keyboardPageActive_ = false;
    Page &page = *pageObjects_[index];
    // The new page is shown before the old one is hidden. Clicking the current page shows it again
    // and reapplies its rules without hiding anything.
    pages_[index]->show();
    if (exchangeFiles_)
        exchangeFiles_->wizard().hideWizard();
    cmdMain_->select(index, state_.colors);
    if (currentPage_ != index) {
        // Only a real page change tells the input lock, hides the old page and hides the keyboard.
        // The new page's rules may then show the keyboard again.
        inputLock_.pageChanged();
        pages_[currentPage_]->hide();
        showKeyboard(false);
        currentPage_ = index;
    }
    const Page::Rules rules = page.rules();
    // keyboardPageActive_ was cleared above, so an error before this line leaves it false.
    keyboardPageActive_ = rules.keyboardPage;
    if (rules.showsKeyboard)
        showKeyboard(true);
    page.shown();
    if (rules.endsRepeat)
        state_.RepeatCode = 99;
}

void frmJVaneLux::cmdCancel_Click(int index)
{
    Q_UNUSED(index);
    // Every index returns to the Main page.
    cmdMain_Click(0);
}

void frmJVaneLux::cmdTechSupport_Click()
{
    guarded(
        [&] {
            // Each click flips the tech support panel between shown and hidden. Without a panel
            // nothing happens.
            if (QWidget *panel = shellControls_.picTechSupport)
                panel->setVisible(panel->isHidden());
        },
        errorBox(*this));
}

void frmJVaneLux::paintScheme()
{
    const ColorValues &c = state_.colors;
    // No page button stays highlighted; the next page switch highlights its own.
    cmdMain_->select(std::nullopt, c);
    // The window's own colours are set first, so the pages painted below override them.
    setBackColor(this, c.BackgroundColor);
    // Labels and frames no page names read as the named ones do.
    setForeColor(this, c.LabelForeColor);
    // Buttons no page paints keep a readable caption while disabled (the network lock-out).
    keepCaptionsReadable(this);
    paintScrollBarArrows(this);
    // Each page paints over the window's colours.
    for (Page *page : allPages()) {
        paintSurfaces(page->widget(), c);
        page->paint(c);
    }
    keyboard_->paint(c);
    link_->setColors(c);
    link_->applyColors();
    // The video's standard, framing, genlock and Initialize buttons take the scheme's colours
    // with the choices in force highlighted, on whichever page carries them.
    video_->paint();
    // The actions may not be built yet, so they are painted only when they exist.
    if (actions_)
        actions_->paint();
}

void frmJVaneLux::optColors_Click(int index)
{
    guarded(
        [&] {
            // The index becomes the scheme number. Every page then redraws its highlights from the
            // mirrored settings in the new colours.
            SetColorScheme(qint16(index), state_.colors);
            paintScheme();
            for (Page *page : allPages())
                page->rehighlight(state_.mirror, state_.colors);
            filePage_->cmdFile_Click(3);
        },
        errorBox(*this));
}

void frmJVaneLux::WriteText(const QString &sKeypress)
{
    // Keyboard errors are shown in the error box.
    guarded([&] { keyboard_->WriteText(sKeypress); }, errorBox(*this));
}

void frmJVaneLux::NetworkLockOut()
{
    // After the lock-out is applied, the afterApply callback set in the constructor brings up
    // Comm. Setup.
    lockout_.apply();
}

void frmJVaneLux::showCommSetup()
{
    // Local and Remote Control, which lift the lock-out, are on the Tools page's "Comm. Setup".
    if (currentPage_ != ToolsPage)
        cmdMain_Click(ToolsPage);
    vsTabTools()->setCurrentIndex(CommSetupTab);
}

void frmJVaneLux::showFileStatus(const QString &name)
{
    // Filename status uses the alternate foreground colour until the link restores the file name's
    // colour.
    setForeColor(stat_[1], state_.colors.AltForeColor);
    stat_[1]->setText(QStringLiteral("File: ") + name);
}

void frmJVaneLux::liftNetworkLockOut()
{
    lockout_.lift();
}

JVaneNetwork::Start frmJVaneLux::startNetworkControl(const QString &title, const QDBusConnection &connection)
{
    // Network control is built on the first call only. Later calls reuse it and just call start
    // again.
    if (!network_) {
        NetworkService::Parts parts;
        parts.pages = this;
        parts.presets = &settingFiles_;
        parts.recall = &settingFiles_;
        parts.reset = [this] { actions_->networkReset(); };
        parts.callBoxes = &dialogs_;
        parts.databaseWaitsWithin = [this](double seconds, const std::function<void()> &work) {
            // The wait limit object exists only while work runs.
            const SharedConnection::WaitLimit limit(connection_, seconds);
            work();
        };
        // An injected random source is used when given, otherwise the window's own.
        RandomSource &random = services_.random ? *services_.random : *ownRandom_;
        network_ = std::make_unique<NetworkService>(state_, *link_, dialogs_, random, busClock_,
                                                    lockout_, parts, title, connection);
        // While a firmware download is active, the network service is told to hold.
        network_->service().setHold([this] { return firmware_ && firmware_->isActive(); });
    }
    return network_->start();
}

void frmJVaneLux::setFlashUpgradeEnabled(bool enabled)
{
    // Without the button, nothing happens.
    if (QPushButton *b = shellControls_.cmdFlashUpgrade)
        b->setEnabled(enabled);
}

} // namespace jvane
