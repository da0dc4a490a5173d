// How the main window is put together: its pages, status bar and the service functions placed on
// them. The window's behaviour is in frmJVaneLux.cpp.

#include "shell/frmJVaneLux.h"

#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "link/pages/CommSetupWidget.h"
#include "link/pages/StatusLamp.h"
#include "shell/ChangeVersionCodes.h"
#include "shell/ChangeVersionScreenHost.h"
#include "shell/ChangeVersionWidget.h"
#include "shell/FirmwareDownload.h"
#include "shell/FirmwareLinkHost.h"
#include "shell/FirmwareUpgradeFrame.h"
#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "geometry/pages/ControlViews.h"
#include "geometry/pages/GeometryPages.h"
#include "shell/GeometryWindowHost.h"
#include "shell/VideoGeometryBridge.h"
#include "storage/pages/FilePanelViews.h"
#include "video/CommandLinkLine.h"
#include "video/VideoSettings.h"
#include "shell/ConverterActionsBridge.h"
#include "video/ConverterActions.h"
#include "video/pages/ActionViews.h"
#include "video/pages/VideoFormatPages.h"
#include "video/pages/VideoInPage.h"
#include "video/pages/PresetsPage.h"
#include "video/pages/VideoSettingsPages.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/PageSkeletons.h"
#include "shell/StartupOptions.h"
#include "shell/TerminalPage.h"
#include "storage/pages/FilePage.h"
#include "storage/pages/StoragePages.h"
#include "ui/BusyPointer.h"
#include "ui/PageKit.h"
#include "storage/pages/ImportExportPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jvane {

using pagekit::indexed;

std::vector<PageSource *> frmJVaneLux::pageSources()
{
    if (!storagePages_)
        storagePages_ = std::make_unique<StoragePages>(state_, *this, [this](bool shown) { showKeyboard(shown); });
    if (!geometryPages_)
        geometryPages_ = std::make_unique<GeometryPages>(*geometry_, *geometryControls_);
    if (!video_) {
        // The video facade is built after the geometry it calls; the link, the setting files and
        // the network service reach it through the relay once the converter actions stand.
        videoLine_ = std::make_unique<CommandLinkLine>(link_->commandLink());
        videoGeometry_ = std::make_unique<VideoGeometryBridge>(*geometry_, geometryControls_->repeat());
        fitModeBridge_ = std::make_unique<FitModeBridge>(*geometryControls_);
        video_ = std::make_unique<VideoFormat>(VideoFormat::Services{state_, *videoLine_, windowBusy_,
                                                                     services_.dialogs, *this, *videoGeometry_,
                                                                     *fitModeBridge_, *this, tables_});
        videoPages_ = std::make_unique<VideoSettingsPages>(state_, video_->settings(), *this);
        formatPages_ = std::make_unique<VideoFormatPages>(*video_, *this);
    }
    std::vector<PageSource *> sources{storagePages_.get(), geometryPages_.get(), videoPages_.get(),
                                      formatPages_.get()};
    sources.insert(sources.end(), services_.pageSources.begin(), services_.pageSources.end());
    return sources;
}

std::unique_ptr<Page> frmJVaneLux::shellPage(int index, QWidget *pic)
{
    SkeletonPage::Behaviour b;
    switch (index) {
    case 0: {
        std::vector<MainReadout> readouts;
        for (PageSource *source : pageSources())
            for (const MainReadout &r : source->mainReadouts(pic))
                readouts.push_back(r);
        b = buildMainPage(pic, std::move(readouts));
        break;
    }
    case 2:
        b = buildOptionsPage(pic, commSetupPane_, shellControls_);
        break;
    case 3:
        b = buildToolsPage(pic, commSetupPane_, shellControls_);
        break;
    case 6:
        b = buildHelpPage(pic, shellControls_);
        break;
    case ExitPage:
        new QVBoxLayout(pic);
        b.shown = [this] { ExitSequence(exitSteps_, services_.terminator).run(); };
        break;
    default:
        new QVBoxLayout(pic);
        break;
    }
    return std::make_unique<SkeletonPage>(pic, std::move(b));
}

void frmJVaneLux::placeTab(const PageEntry &entry)
{
    QTabWidget *tabs = entry.place.host == PagePlace::Host::Tools ? vsTabTools() : tabOptions();
    // Into the tab of that place and caption when the shell has one, else a tab of its own.
    if (QWidget *tab = tabs->widget(entry.place.index);
        tab && (entry.place.caption.isEmpty() || tabs->tabText(entry.place.index) == entry.place.caption))
        tab->layout()->addWidget(entry.page->widget());
    else
        tabs->insertTab(entry.place.index, entry.page->widget(), entry.place.caption);
    tabPages_.push_back(entry.page);
    Page *page = entry.page;
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, page](int) {
        QWidget *tab = tabs->currentWidget();
        if (tab && (tab == page->widget() || tab->isAncestorOf(page->widget())))
            guarded([page] { page->shown(); }, errorBox(*this));
    });
}

void frmJVaneLux::buildPages(QWidget *area)
{
    auto *stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);

    // The subsystems' own pages first; the shell lays out every page no subsystem hands.
    for (PageSource *source : pageSources()) {
        for (const PageEntry &entry : source->pages(area)) {
            const int index = entry.place.index;
            if (entry.place.host == PagePlace::Host::Main) {
                if (index < 0 || index >= PageCount || pageObjects_[index])
                    throw AppError(errc::Internal, QStringLiteral("Page %1 handed twice").arg(index),
                                   QStringLiteral("buildPages"));
                pageObjects_[index] = entry.page;
            }
            sourcePages_.push_back(entry);
        }
    }
    filePage_ = storagePages_->filePage();
    connect(filePage_, &FilePage::optColorsClicked, this, &frmJVaneLux::optColors_Click);

    terminal_ = new TerminalPage(state_, services_.clock, services_.port, link_->statusTimer(), *this,
                                 [this](bool enabled) {
                                     // Like the status check, it never ends another operation's
                                     // hold on the window.
                                     if (!enabled || !windowBusy_.isBusy())
                                         setWindowEnabled(enabled);
                                 },
                                 area);
    connect(terminal_->cmdCancel(), &QPushButton::clicked, this, [this] { cmdCancel_Click(1); });
    pageObjects_[5] = terminal_;

    for (int i = 0; i < PageCount; ++i) {
        if (!pageObjects_[i]) {
            shellPages_.push_back(shellPage(i, new QWidget(area)));
            pageObjects_[i] = shellPages_.back().get();
        }
        // A page widget of its own name ("PanPage") sits in the shell's pic_<i>; one without a
        // name is pic_<i> itself.
        QWidget *page = pageObjects_[i]->widget();
        if (!page->objectName().isEmpty()) {
            auto *pic = new QWidget(area);
            auto *l = new QVBoxLayout(pic);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(page);
            page = pic;
        }
        page->setObjectName(indexed(QStringLiteral("pic"), i));
        page->hide();
        pages_[i] = page;
        stack->addWidget(page, 0, 0);
    }
    for (const PageEntry &entry : sourcePages_)
        if (entry.place.host != PagePlace::Host::Main)
            placeTab(entry);
    placeCommSetup();
    placeServiceFunctions();
    placeImportExport();
    placeVideoPages();
    connect(shellControls_.cmdTechSupport, &QPushButton::clicked, this, &frmJVaneLux::cmdTechSupport_Click);

    keyboard_ = new OnScreenKeyboard(state_, *this, area);
    keyboard_->hide();
    stack->addWidget(keyboard_, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    keyboard_->addTarget(QStringLiteral("TerminalSend"), terminal_->txt1(), terminal_->cmdSend(),
                         [this] { terminal_->txt1_KeyDown(13, 1); });
    keyboard_->addTarget(QStringLiteral("VerChangeA"), changeVersion_->txt204a(), changeVersion_->cmdChangeJvaneVer(),
                         [this] { changeVersion_->cmdChangeJvaneVer_Click(); });
    keyboard_->addTarget(QStringLiteral("VerChangeB"), changeVersion_->txt204b(), changeVersion_->cmdChangeJvaneVer(),
                         [this] { changeVersion_->cmdChangeJvaneVer_Click(); });
    placeFilePanels();
    placeConverterActions();

    // Moving over these resets the keys' look.
    for (QWidget *w : {pages_[1], pages_[5], static_cast<QWidget *>(keyboard_)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    for (int i = 0; i < 5; ++i) {
        filePage_->panel(i)->setMouseTracking(true);
        filePage_->panel(i)->installEventFilter(this);
    }
}

void frmJVaneLux::buildStatusBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto panel = [bar](const QString &name, const QString &text, int width) {
        auto *l = new QLabel(text, bar);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(width);
        l->setMouseTracking(true);
        return l;
    };
    stat_[0] = panel(indexed(QStringLiteral("Stat"), 1), QStringLiteral("Message: "), 380);
    stat_[1] = panel(indexed(QStringLiteral("Stat"), 2), QStringLiteral("File: "), 300);
    softName_ = panel(QStringLiteral("SoftName"), QStringLiteral("J-Vane"), 90);
    softName_->setAlignment(Qt::AlignCenter);
    row->addWidget(stat_[0], 1);
    row->addWidget(stat_[1], 1);
    row->addWidget(new StatusLamp(*link_, bar));
    row->addWidget(softName_);
    for (QLabel *l : stat_)
        l->installEventFilter(this);
}

void frmJVaneLux::placeCommSetup()
{
    QWidget *pane = shellControls_.commSetupPane;
    qobject_cast<QGridLayout *>(pane->layout())->addWidget(new CommSetupWidget(*link_, pane), 0, 0, 1, 2);
}

void frmJVaneLux::placeImportExport()
{
    exchangeFiles_ = std::make_unique<ExchangeFiles>(
        ImportExportHost{state_, services_.dialogs, *this, *this, windowBusy_, {}}, DataConnection_, errorLog_,
        settingFiles_, services_.clock);
    importExport_ = new ImportExportPage(exchangeFiles_->wizard(), *this, shellControls_.databaseTab);
    placeTab({{PagePlace::Host::Options, 0, QStringLiteral("Database")}, importExport_});
}

void frmJVaneLux::placeServiceFunctions()
{
    const auto enableWindow = [this](bool enabled) { inputLock_.setLocked(!enabled); };
    firmwareHost_ = std::make_unique<FirmwareLinkHost>(
        *link_, FirmwareLinkHost::Window{enableWindow, &BusyPointer::set, [this] {
                                             // The whole mirror again, then the Main page.
                                             video_->SetJvane();
                                             cmdMain_Click(0);
                                         }});
    firmware_ = std::make_unique<FirmwareDownload>(services_.port, services_.clock, services_.dialogs,
                                                   *firmwareHost_, this);
    shellControls_.cmdFlashUpgrade = fillUpgradeFrame(shellControls_.upgradeFrame, *firmware_);

    if (!services_.random)
        ownRandom_ = std::make_unique<RandomSource>();
    serviceCodes_ = std::make_unique<ChangeVersionCodes>(defaultServiceCode());
    changeVersionHost_ = std::make_unique<ChangeVersionScreenHost>(screen_, enableWindow, &BusyPointer::set);
    changeVersion_ = new ChangeVersionWidget(state_, *serviceCodes_,
                                             services_.random ? *services_.random : *ownRandom_,
                                             services_.dialogs, *this, *changeVersionHost_,
                                             filePage_->changeVersionSlot());
    filePage_->changeVersionSlot()->layout()->addWidget(changeVersion_);
    // Each showing of the Options panel empties the entries and uses up the challenge shown.
    connect(filePage_, &FilePage::panelShown, this, [this](int index) {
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
    auto *remove = new DeletePanelView(settingFiles_.deletePanel(), *this, [this](bool shown) { showKeyboard(shown); },
                                       filePage_->panel(2));
    filePage_->setPanelButtons({open->cmdRecall(), save->cmdSave(), remove->cmdDelete()});
    const QPushButton *cancels[] = {open->cmdCancel(), save->cmdCancel(), remove->cmdCancel()};
    for (int i = 0; i < 3; ++i)
        connect(cancels[i], &QPushButton::clicked, this, [this, i] { cmdCancel_Click(2 + i); });
    const auto saveAction = [this] { settingFiles_.savePanel().cmdSave_Click(); };
    keyboard_->addTarget(QStringLiteral("UsernameSave"), save->txt202a(), save->cmdSave(), saveAction);
    keyboard_->addTarget(QStringLiteral("PasswordSave"), save->txt202b(), save->cmdSave(), saveAction);
    keyboard_->addTarget(QStringLiteral("PasswordDelete"), remove->txt203b(), remove->cmdDelete(),
                         [this] { settingFiles_.deletePanel().cmdDelete_Click(); });
}


void frmJVaneLux::placeVideoPages()
{
    // The input standards go into the Video IN page's frames, the genlock, RGB HD sync and
    // Initialize controls beside "Source Video" on the Tools page.
    formatPages_->placeInputButtons(*videoPages_->videoInPage());
    // The geometry's direct zoom bar beside the zoom presets.
    PresetsPage *presets = formatPages_->presetsPage();
    presets->placeDirectZoom(new DirectZoomView(*geometry_, *geometryControls_, presets));
    if (auto *cancel = formatPages_->framingPage()->cmdCancel())
        connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(0); });

    // The repeat's input aspect codes step the slider (on the ticks of a repeat already running).
    aspectStep_ = std::make_unique<AspectSliderStep>(video_->settings().inAspect());
    geometryControls_->setInputAspectSlider(aspectStep_.get());
    // The geometry's fit-mode change and matte reset bring the aspect sliders along.
    geometryHost_->setAspectSync([this] {
        video_->settings().bringInAspect(state_.mirror.InAspect);
        video_->settings().bringOutAspect(state_.mirror.OutAspect);
    });
}

void frmJVaneLux::placeConverterActions()
{
    actionsBridge_ = std::make_unique<ConverterActionsBridge>(*this);
    actions_ = std::make_unique<ConverterActions>(
        ActionServices{state_, *videoLine_, windowBusy_, services_.dialogs, *this, *videoGeometry_, *actionsBridge_,
                       DataConnection_},
        [this] { geometry_->cmdResetCentre_Click(); });
    // The link's video peer: the push is the video facade's, the reset the actions' own.
    videoPeer_.setTarget(actions_.get());

    ConverterActions &a = *actions_;
    formatPages_->placeActions(a);
    fillPresetFrame(filePage_->fraSaveHardwarePresets(), 0, 3, a, *this);
    fillPresetFrame(filePage_->fraRecallHardwarePresets(), 4, 7, a, *this);
    bindActionButton(filePage_->cmdReadRemote(), a.controls(), a.controls().cmdReadRemote,
                     [&a] { a.readBack().cmdReadRemote_Click(); }, *this);
    bindActionButton(shellControls_.cmdVersion, a.controls(), a.controls().cmdVersion,
                     [&a] { a.tools().cmdVersion_Click(); }, *this);
}

} // namespace jvane
