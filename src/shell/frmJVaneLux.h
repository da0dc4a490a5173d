#pragma once

#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "shell/ErrorBox.h"
#include "shell/ExitSequence.h"
#include "shell/PageSkeletons.h"
#include "data/DataConnection.h"
#include "link/CallBoxes.h"
#include "link/DeviceLink.h"
#include "link/JVaneNetwork.h"
#include "link/LinkPeers.h"
#include "link/NetworkHost.h"
#include "link/PanelContext.h"
#include "link/pages/NetworkLockout.h"
#include "data/ErrorLog.h"
#include "data/SharedConnection.h"
#include "common/Clock.h"
#include "common/NoticedDialogs.h"
#include "common/RandomSource.h"
#include "common/WindowBusy.h"
#include "storage/ExchangeFiles.h"
#include "ui/InputLock.h"
#include "ui/Page.h"
#include "ui/WheelFollowsFocus.h"
#include "storage/ScreenState.h"
#include "storage/SettingFiles.h"
#include "video/BuiltInTables.h"
#include "video/VideoFormat.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace jvane {

class ButtonArray;
class ChangeVersionCodes;
class ConverterActions;
class ChangeVersionWidget;
class Clock;
class CommSetupWidget;
class CommPort;
class Dialogs;
class FilePage;
class Geometry;
class GeometryControls;
class GeometryPages;
class VideoFormatPages;
class VideoSettings;
class VideoSettingsPages;
class FirmwareDownload;
class ImportExportPage;
class FirmwareLinkHost;
class NetworkService;
class OnScreenKeyboard;
class Page;
class PageSource;
class StoragePages;
class RandomSource;
class Terminator;
class TerminalPage;

// The platform services the main window works through.
struct ShellServices {
    Clock &clock;
    Dialogs &dialogs;
    Terminator &terminator;
    CommPort &port;
    // The Change Version challenges' source; the window keeps its own when none is given.
    RandomSource *random = nullptr;
    // Pages handed from outside the window, placed as the subsystems' own are (tests).
    std::vector<PageSource *> pageSources = {};
};

// The main window: sixteen page buttons and their pages, the on-screen keyboard, the status
// panels. It owns the program-wide values (PanelState) and wires the subsystems together; the
// work itself is done by the pages and the subsystems' facades.
class frmJVaneLux : public QWidget,
                    public ErrorReporter,
                    public PageSwitch {
    Q_OBJECT
public:
    static constexpr int PageCount = 16;
    static constexpr int ToolsPage = 3;
    static constexpr int ExitPage = 7;
    // The Tools page's "Comm. Setup" tab.
    static constexpr int CommSetupTab = 2;
    // The largest size the window opens at: what a 1024 x 768 screen holds beside its title bar,
    // its frame and a task bar.
    static constexpr QSize DefaultSizeLimit{1000, 680};

    // `initial`: the values Main has set before the window loads (model, names, versions, ...).
    frmJVaneLux(const ShellServices &services, const PanelState &initial, QWidget *parent = nullptr);
    ~frmJVaneLux() override;

    PanelState &state() { return state_; }
    BuiltInTables &tables() { return tables_; }
    ScreenState &screenState() { return screen_; }
    DeviceLink &link() { return *link_; }
    // Standards, framing, genlock, filters, aspects, RGB input and the whole push.
    VideoFormat &video() { return *video_; }
    VideoFormatPages &formatPages() { return *formatPages_; }
    VideoSettingsPages &videoPages() { return *videoPages_; }
    ConverterActions &actions() { return *actions_; }
    DataConnection &dataConnection() { return DataConnection_; }
    // Ends the database connection (the program is ending at once).
    void closeDatabase();
    const PanelState &state() const { return state_; }
    const ShellServices &services() const { return services_; }

    // The common error box (the executable name in capitals as its title).
    void HandleError(const AppError &error) override;

    // Locks the window against the operator's input with the busy pointer, or frees it with the
    // normal pointer. The controls keep their look, open lists stay open and the keyboard focus
    // stays where it was.
    void setWindowEnabled(bool enabled);
    // The counted window-busy lock operations take (WindowBusy::Hold): the window comes back
    // when the outermost holder ends.
    WindowBusy &windowBusy() { return windowBusy_; }

    // The window's Load handler: runs once, before the window is first shown.
    void Form_Load();
    // KeyDown of the window: Esc unloads it.
    void Form_KeyDown(int keyCode, int shift = 0);
    // Unload: the timers stop and the window closes; nothing is stored or sent.
    void Form_Unload();

    // Page switch and Exit (7).
    void cmdMain_Click(int index) override;
    void cmdCancel_Click(int index);
    void cmdTechSupport_Click();
    // Colour scheme buttons.
    void optColors_Click(int index);
    // The keyboard's key routine.
    void WriteText(const QString &sKeypress);

    // The network lock-out: every command button except the three control-mode buttons and
    // the Exit page button is disabled, the Tools tabs other than "Comm. Setup" are disabled
    // and "Comm. Setup" is chosen.
    void NetworkLockOut();
    // While the lock-out is in force: the Tools tabs come back, "Comm. Setup" stays chosen and
    // every command button gets back the state it had (or was given meanwhile), the format
    // buttons the one the installed modules give. Else nothing.
    void liftNetworkLockOut();
    // The Tools page with "Comm. Setup", where Local and Remote Control lift the lock-out.
    void showCommSetup();

    // Network control on the session bus under the deliverable's name; without the name the
    // panel runs on without it (and says so once).
    JVaneNetwork::Start startNetworkControl(const QString &title,
                                            const QDBusConnection &connection = QDBusConnection::sessionBus());
    NetworkService *network() const { return network_.get(); }

    void setFlashUpgradeEnabled(bool enabled);
    // The stored screen state (the time-out box's Cancel stores it before the end).
    void Save_Screen() { screen_.Save_Screen(); }

    // False while the window refuses the operator's input.
    bool isWindowEnabled() const { return windowBusy_.takesInput(); }
    // The status panel names the file just recalled or saved, in the scheme's marking colour.
    void showFileStatus(const QString &name);
    SettingFiles &settingFiles() { return settingFiles_; }

    // The Load handler's steps that belong to other subsystems, in the order they run.
    struct LoadSteps {
        std::function<void()> fillTables;          // the built-in tables
        std::function<void()> openInitialRow;      // the model's stored screen state
        std::function<void()> initializeSettings;  // mirror and port number from that row
        std::function<void()> zoomToWire;          // the zoom values sent on the wire
        std::function<void()> openPort;            // the port button of ComPort (1 when 0)
        std::function<void()> push;                // the whole mirror to the converter
    };
    LoadSteps &loadSteps() { return loadSteps_; }
    void setExitSteps(ExitSequence::Steps steps) { exitSteps_ = std::move(steps); }
    // Run by the Unload handler: stops a timer of another subsystem.
    void addUnloadStep(std::function<void()> step) { unloadSteps_.push_back(std::move(step)); }

    int CurrentPage() const { return currentPage_; }
    bool KeyboardPageActive() const { return keyboardPageActive_; }

    QWidget *pic(int index) const;             // pages 0..15
    Page *page(int index) const;               // the page object behind page button `index`
    QPushButton *cmdMain(int index) const;
    OnScreenKeyboard *keyboard() const { return keyboard_; }
    TerminalPage *terminal() const { return terminal_; }
    FilePage *filePage() const { return filePage_; }
    // The Options page's "Database" tab and what it runs.
    ImportExportPage *importExportPage() const { return importExport_; }
    ExchangeFiles &exchangeFiles() { return *exchangeFiles_; }
    // Zoom, pan and scan, mattes.
    Geometry &geometry() const { return *geometry_; }
    // The step buttons with their repeat Timer1, the zoom arrows, the fit-mode change, the direct bars.
    GeometryControls &geometryControls() const { return *geometryControls_; }
    // Filters, aspect ratios and the RGB input panel.
    VideoSettings &videoSettings() const { return video_->settings(); }
    // The service functions: the firmware download ("Flash Upgrade" on "Comm. Setup") and the
    // Change Version entry (the File page's Options panel).
    FirmwareDownload &firmwareDownload() const { return *firmware_; }
    ChangeVersionWidget *changeVersion() const { return changeVersion_; }
    QTabWidget *vsTabTools() const { return shellControls_.vsTabTools; }
    QTabWidget *tabOptions() const { return shellControls_.tabOptions; } // "Database" | "Comm. Setup"
    QLabel *Stat(int index) const;              // 1 messages, 2 current file
    QLabel *SoftName() const { return softName_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The subsystems' facades and page sources, before any page is placed.
    void buildFacades();
    void buildPages(QWidget *area);
    // The subsystems' facades that hand the window pages of their own.
    std::vector<PageSource *> pageSources();
    // The shell's own layout of page `index` where no subsystem hands one.
    std::unique_ptr<Page> shellPage(int index, QWidget *pic);
    void placeTab(const PageEntry &entry);
    // Every page object: the sixteen pages and the tabs the subsystems handed.
    std::vector<Page *> allPages() const;
    void buildStatusBar(QWidget *bar);
    void switchPage(int index);
    void paintScheme();
    void placeCommSetup();
    // The controls the network lock-out spares, and the ones the test patterns hold.
    void wireLockOuts();
    void placeServiceFunctions();
    void placeFilePanels();
    void placeImportExport();
    void stopTimers();
    void reportLineFailure(const QString &reason);
    void showKeyboard(bool shown);
    void placeVideoPages();
    void placeConverterActions();
    TerminalPage *makeTerminal(QWidget *area);
    void placeKeyboardTargets();
    void trackKeyboardLook();

    ShellServices services_;
    PanelState state_;
    // The one place the window refuses input: every operation's hold on the window ends here.
    InputLock inputLock_;
    WheelFollowsFocus wheel_;
    WindowBusy windowBusy_;
    // Every box as it comes up: part of the work that opened it, under the normal pointer, and
    // it drops the input kept for after the status check.
    NoticedDialogs noticedBoxes_;
    // Every box of the program; a network call's boxes wait for its answer, and come up through
    // the layer above when they show.
    CallBoxes dialogs_;
    BuiltInTables tables_;
    ErrorBox errorBox_;
    ErrorLog errorLog_;
    SharedConnection connection_;
    DataConnection DataConnection_;
    ScreenState screen_;
    std::unique_ptr<DeviceLink> link_;
    // What the facades work with.
    PanelContext context_;
    std::unique_ptr<Geometry> geometry_;
    std::unique_ptr<GeometryControls> geometryControls_;
    std::unique_ptr<GeometryPages> geometryPages_;
    // The video facade comes after the geometry it calls; the link and the setting files,
    // built before it, reach it through the calls the window fills in once it stands.
    // Built by buildFacades, in the constructor.
    std::unique_ptr<VideoFormat> video_;
    // Patterns, freeze, bump, version, presets, read-back and the converter reset; the link's
    // reset once built (the push stays the facade's).
    std::unique_ptr<ConverterActions> actions_;
    std::unique_ptr<VideoSettingsPages> videoPages_;
    std::unique_ptr<VideoFormatPages> formatPages_;
    // Pages the subsystems build (PageSource), by their place.
    std::vector<PageEntry> sourcePages_;
    std::unique_ptr<RandomSource> ownRandom_;
    std::unique_ptr<FirmwareLinkHost> firmwareHost_;
    std::unique_ptr<FirmwareDownload> firmware_;
    std::unique_ptr<ChangeVersionCodes> serviceCodes_;
    ChangeVersionWidget *changeVersion_ = nullptr;
    WidgetNetworkLockout lockout_;
    RealClock busClock_;
    SettingFiles settingFiles_;
    std::unique_ptr<ExchangeFiles> exchangeFiles_;
    std::unique_ptr<NetworkService> network_;
    ExitSequence::Steps exitSteps_;
    LoadSteps loadSteps_;
    std::vector<std::function<void()>> unloadSteps_;
    std::unique_ptr<StoragePages> storagePages_;
    std::vector<std::unique_ptr<Page>> shellPages_;
    QWidget *pages_[PageCount] = {};
    Page *pageObjects_[PageCount] = {};
    std::vector<Page *> tabPages_;
    ButtonArray *cmdMain_ = nullptr;
    OnScreenKeyboard *keyboard_ = nullptr;
    TerminalPage *terminal_ = nullptr;
    FilePage *filePage_ = nullptr;
    ImportExportPage *importExport_ = nullptr;
    QLabel *stat_[2] = {};
    QLabel *softName_ = nullptr;
    SharedPane commSetupPane_;
    CommSetupWidget *commSetup_ = nullptr;
    ShellControls shellControls_;
    int currentPage_ = 0;
    bool keyboardPageActive_ = false;
    bool timersStopped_ = false;
};

} // namespace jvane
