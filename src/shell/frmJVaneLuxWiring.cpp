// How the main window wires the facades to one another and to the controls the shell keeps:
// the video facade and the converter actions, the service functions, the file panels, the
// terminal and the keyboard's targets. Where the pages go is in frmJVaneLuxLayout.cpp.

#include "shell/frmJVaneLux.h"

#include "link/StatusTimer.h"
#include "link/pages/CommSetupWidget.h"
#include "geometry/Geometry.h"
#include "geometry/pages/GeometryPages.h"
#include "video/ConverterActions.h"
#include "video/VideoSettings.h"
#include "video/pages/ActionViews.h"
#include "video/pages/VideoFormatPages.h"
#include "video/pages/VideoInPage.h"
#include "video/pages/VideoSettingsPages.h"
#include "storage/pages/FilePage.h"
#include "storage/pages/FilePanelViews.h"
#include "storage/pages/ImportExportPage.h"
#include "storage/pages/StoragePages.h"
#include "shell/ChangeVersionCodes.h"
#include "shell/ChangeVersionWidget.h"
#include "shell/FirmwareDownload.h"
#include "shell/FirmwareLinkHost.h"
#include "shell/FirmwareUpgradeFrame.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/StartupOptions.h"
#include "shell/TerminalPage.h"

#include <QGridLayout>
#include <QPushButton>

namespace jvane {

// Needs geometry_ and geometryControls_ already made, since it dereferences both, and must run
// before buildPages. pageSources() reads these pointers, so a source still empty at that point
// would be handed on as a null source.
void frmJVaneLux::buildFacades()
{
    // In folder order: each is built after what it calls.
    geometryPages_ = std::make_unique<GeometryPages>(*geometry_, *geometryControls_);
    video_ = std::make_unique<VideoFormat>(context_, *geometry_, *geometryControls_, tables_);
    // Both page sets take the video facade built on the line above, so video_ has to come first.
    // Moving either line up would dereference an empty pointer.
    videoPages_ = std::make_unique<VideoSettingsPages>(state_, video_->settings(), *this);
    formatPages_ = std::make_unique<VideoFormatPages>(*video_, *geometryControls_, *this);
    // The storage pages get no keyboard of their own. They show or hide the window's keyboard
    // through this callback.
    storagePages_ = std::make_unique<StoragePages>(state_, *this, [this](bool shown) { showKeyboard(shown); });
}

// The list is built anew on each call. buildPages walks it for the pages, and the Main page's
// layout walks it for its readouts, both in this order.
std::vector<PageSource *> frmJVaneLux::pageSources()
{
    std::vector<PageSource *> sources{storagePages_.get(), geometryPages_.get(), videoPages_.get(),
                                      formatPages_.get()};
    // Pages given through ShellServices come after the subsystems' own. If one of them claims a
    // Main index a subsystem already took, buildPages throws instead of replacing it.
    sources.insert(sources.end(), services_.pageSources.begin(), services_.pageSources.end());
    return sources;
}

TerminalPage *frmJVaneLux::makeTerminal(QWidget *area)
{
    // Needs link_ built: the terminal runs on the link's status timer and takes the window-busy
    // lock while it works.
    auto *terminal =
        new TerminalPage(state_, services_.clock, services_.port, link_->statusTimer(), *this, windowBusy_, area);
    // Cancel index 1 is the terminal's. The framing page uses 0 and the File panels 2 to 4.
    connect(terminal->cmdCancel(), &QPushButton::clicked, this, [this] { cmdCancel_Click(1); });
    return terminal;
}

void frmJVaneLux::placeCommSetup()
{
    QWidget *pane = shellControls_.commSetupPane;
    commSetup_ = new CommSetupWidget(*link_, pane);
    // The pane's layout must be a QGridLayout, since qobject_cast gives null for any other kind.
    // The widget spans row 0 across two columns.
    qobject_cast<QGridLayout *>(pane->layout())->addWidget(commSetup_, 0, 0, 1, 2);
}

void frmJVaneLux::placeImportExport()
{
    exchangeFiles_ = std::make_unique<ExchangeFiles>(
        context_, DataConnection_, errorLog_, settingFiles_);
    importExport_ = new ImportExportPage(exchangeFiles_->wizard(), *this, shellControls_.databaseTab);
    // Through placeTab: if Options tab 0 already carries the caption "Database", the page joins
    // that tab's layout, else a new tab is inserted at 0. Either way the page is told it is shown
    // whenever that tab becomes current.
    placeTab({{PagePlace::Host::Options, 0, QStringLiteral("Database")}, importExport_});
}

void frmJVaneLux::placeServiceFunctions()
{
    // Run once a firmware download has finished with the converter.
    firmwareHost_ = std::make_unique<FirmwareLinkHost>(*link_, windowBusy_, [this] {
        // The whole mirror again, then the Main page.
        video_->SetJvane();
        cmdMain_Click(0);
    });
    firmware_ = std::make_unique<FirmwareDownload>(services_.port, services_.clock, dialogs_,
                                                   *firmwareHost_, this);
    shellControls_.cmdFlashUpgrade = fillUpgradeFrame(shellControls_.upgradeFrame, *firmware_);

    // An own source is made only when the services give none. The widget below takes whichever
    // exists.
    if (!services_.random)
        ownRandom_ = std::make_unique<RandomSource>();
    serviceCodes_ = std::make_unique<ChangeVersionCodes>(defaultServiceCode());
    changeVersion_ = new ChangeVersionWidget(state_, *serviceCodes_,
                                             services_.random ? *services_.random : *ownRandom_,
                                             dialogs_, *this, windowBusy_,
                                             [this](int value) { screen_.setJvaneVersion(value); },
                                             filePage_->changeVersionSlot());
    // Relies on buildPages having set filePage_ before this runs.
    filePage_->changeVersionSlot()->layout()->addWidget(changeVersion_);
    // Each showing of the Options panel empties the entries and uses up the challenge shown.
    connect(filePage_, &FilePage::panelShown, this, [this](int index) {
        // Panel 3 is the Options panel. Showing any other panel leaves the entries as they were
        // typed.
        if (index == 3) {
            changeVersion_->clearEntries();
            changeVersion_->newChallenge();
        }
    });
}

void frmJVaneLux::placeFilePanels()
{
    // The File page's buttons list through the setting files, which then show their panel.
    filePage_->setHandler([this](int index) { settingFiles_.cmdFile_Click(index); });
    connect(&settingFiles_, &SettingFiles::panelListed, filePage_, &FilePage::showPanel);
    auto *open = new OpenPanelView(settingFiles_.openPanel(), *this, filePage_->panel(0));
    auto *save = new SavePanelView(settingFiles_.savePanel(), *this, filePage_->panel(1));
    auto *remove = new DeletePanelView(
        settingFiles_.deletePanel(), *this, [this](bool shown) { filePage_->setDeleteKeyboard(shown); },
        filePage_->panel(2));
    // The order recall, save, delete matches panels 0, 1 and 2.
    filePage_->setPanelButtons({open->cmdRecall(), save->cmdSave(), remove->cmdDelete()});
    const QPushButton *cancels[] = {open->cmdCancel(), save->cmdCancel(), remove->cmdCancel()};
    for (int i = 0; i < 3; ++i)
        connect(cancels[i], &QPushButton::clicked, this, [this, i] { cmdCancel_Click(2 + i); });
    const auto saveAction = [this] { settingFiles_.savePanel().cmdSave_Click(); };
    // Both Save fields share one action, so finishing either one from the keyboard saves.
    keyboard_->addTarget(QStringLiteral("UsernameSave"), save->txt202a(), save->cmdSave(), saveAction);
    keyboard_->addTarget(QStringLiteral("PasswordSave"), save->txt202b(), save->cmdSave(), saveAction);
    keyboard_->addTarget(QStringLiteral("PasswordDelete"), remove->txt203b(), remove->cmdDelete(),
                         [this] { settingFiles_.deletePanel().cmdDelete_Click(); });
}

void frmJVaneLux::placeKeyboardTargets()
{
    // Finishing entry here acts as the field's own KeyDown with key code 13 and shift 1, so the
    // terminal sends as if typed on a real keyboard.
    keyboard_->addTarget(QStringLiteral("TerminalSend"), terminal_->txt1(), terminal_->cmdSend(),
                         [this] { terminal_->txt1_KeyDown(13, 1); });
    // Both Change Version fields end in the same click.
    keyboard_->addTarget(QStringLiteral("VerChangeA"), changeVersion_->txt204a(), changeVersion_->cmdChangeJvaneVer(),
                         [this] { changeVersion_->cmdChangeJvaneVer_Click(); });
    keyboard_->addTarget(QStringLiteral("VerChangeB"), changeVersion_->txt204b(), changeVersion_->cmdChangeJvaneVer(),
                         [this] { changeVersion_->cmdChangeJvaneVer_Click(); });
}

void frmJVaneLux::trackKeyboardLook()
{
    // Moving over these resets the keys' look.
    for (QWidget *w : {pages_[1], pages_[5], static_cast<QWidget *>(keyboard_)}) {
        // Mouse tracking makes plain moves, with no button held, reach eventFilter.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // Assumes the File page has five panels, 0 to 4. panel(i) is dereferenced for each.
    for (int i = 0; i < 5; ++i) {
        filePage_->panel(i)->setMouseTracking(true);
        filePage_->panel(i)->installEventFilter(this);
    }
}

void frmJVaneLux::placeVideoPages()
{
    // The input standards go into the Video IN page's frames, the genlock, RGB HD sync and
    // Initialize controls beside "Source Video" on the Tools page.
    formatPages_->placeInputButtons(*videoPages_->videoInPage());
    // The framing page may have no Cancel; then nothing is connected. When it does, it reports as
    // index 0.
    if (auto *cancel = formatPages_->framingPage()->cmdCancel())
        connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(0); });
}

void frmJVaneLux::placeConverterActions()
{
    VideoFormat &video = *video_;
    DeviceLink &link = *link_;
    ActionCalls calls;
    // The calls are filled before the actions are built, because ActionServices takes them at
    // construction.
    calls.Save_Screen = [this] { screen_.Save_Screen(); };
    calls.recallByRgbTotals = [this](double totalH, double totalV, const QVariant &outFormat) {
        return settingFiles_.recallByRgbTotals(totalH, totalV, outFormat);
    };
    calls.showFileStatus = [this](const QString &name) { showFileStatus(name); };
    actions_ = std::make_unique<ConverterActions>(
        ActionServices{context_, video, *geometry_, link.statusTimer(), lockout_, std::move(calls), DataConnection_});
    // The link's push is the video facade's, its reset the actions' own.
    link.calls().SetJvane = [&video] { video.SetJvane(); };
    link.calls().cmdReset_Click = [this](int index) { actions_->cmdReset_Click(index); };

    ConverterActions &a = *actions_;
    formatPages_->placeActions(a);
    // The Save frame gets the range 0 to 3 and the Recall frame 4 to 7.
    fillPresetFrame(filePage_->fraSaveHardwarePresets(), 0, 3, a, *this);
    fillPresetFrame(filePage_->fraRecallHardwarePresets(), 4, 7, a, *this);
    // Each button is tied to its entry in the actions' controls, so the actions hold its state
    // while the click runs the given call.
    bindActionButton(filePage_->cmdReadRemote(), a.controls(), a.controls().cmdReadRemote,
                     [&a] { a.readBack().cmdReadRemote_Click(); }, *this);
    bindActionButton(shellControls_.cmdVersion, a.controls(), a.controls().cmdVersion,
                     [&a] { a.tools().cmdVersion_Click(); }, *this);
}

} // namespace jvane
