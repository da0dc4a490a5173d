/*
 * Runs the program's start-up once. Main fills the start-up PanelState from defaults, the
 * arguments and the start name, and shows the branded splash for one second. It then builds,
 * wires, loads, shows and brands the main window, and finally deletes the splash. Both hooks must
 * be set before Main to take effect, and the busy pointer stays on from the first step to the
 * last.
 */
#include "shell/Application.h"

#include "common/Clock.h"
#include "common/Terminator.h"
#include "shell/Branding.h"
#include "ui/BusyPointer.h"
#include "shell/StartupOptions.h"
#include "shell/frmInitial.h"

#include <QGuiApplication>
#include <QIcon>

namespace jvane {

Application::Application(const ShellServices &services, const AppIdentity &identity, QString argv0,
                         QStringList arguments)
    : services_(services), identity_(identity), argv0_(std::move(argv0)), arguments_(std::move(arguments))
{
}

Application::~Application()
{
    // QPointer reads null after Main's own delete, so this deletes only a splash left behind when
    // Main did not reach its end.
    delete splash_.data();
}

void Application::Main()
{
    BusyPointer::set(true);

    // These defaults are fixed before any window exists; ServiceCode starts as
    // defaultServiceCode(), the code the Change Version answers are keyed with.
    startup_.NetworkModeActive = false;
    startup_.NetworkData.clear();
    startup_.ServiceCode = defaultServiceCode();
    startup_.ReplyTimeout = 5.0;

    startup_.WindowedSwitch = windowedSwitchFrom(arguments_);
    startup_.ExeName = executableName(argv0_);
    // The model comes from the executable name, so the same binary started under another name is
    // branded as another model.
    startup_.DeviceModel = deviceModelFromName(startup_.ExeName);

    splash_ = new frmInitial(services_.clock);

    startup_.VersionText = versionText();
    startup_.CommentsText = commentsText(identity_.versionComments);

    BrandSplash(*splash_, images_, startup_.DeviceModel, startup_.VersionText);
    const QIcon icon(images_.picture(QStringLiteral("icon")));
    splash_->setWindowIcon(icon);
    QGuiApplication::setWindowIcon(icon);
    // Only a switch value of exactly 1 gives the splash a border.
    if (startup_.WindowedSwitch == 1)
        splash_->setBordered(true);
    splash_->show();
    if (splashShown_)
        splashShown_(*splash_);

    // The splash stays up for one second of the services clock before the main window is built.
    Delay(services_.clock, 1.0);

    window_ = std::make_unique<frmJVaneLux>(services_, startup_);
    // While the main window loads, the splash says when it waits for the database.
    const SplashDatabaseWait databaseWait(*splash_, window_->dataConnection().connection());
    // Every box of the program opens over the main window from now on.
    services_.dialogs.openOver(window_.get());
    // Registered with the terminator so that ending the program closes the main window's database;
    // the check skips the close when no window is held.
    services_.terminator.addCleanup([this] {
        if (window_)
            window_->closeDatabase();
    });
    // Wiring runs before Form_Load, so the subsystems attached here already take part in the
    // window's Load.
    if (wiring_)
        wiring_(*window_);
    window_->Form_Load();
    window_->show();
    window_->startNetworkControl(identity_.applicationTitle);
    // The main window has its border, switch or not.

    BrandMainForm(*window_, images_, startup_.DeviceModel);

    // After this delete the QPointer reads null, so the destructor does not delete the splash
    // again.
    delete splash_.data();
    BusyPointer::set(false);
}

} // namespace jvane
