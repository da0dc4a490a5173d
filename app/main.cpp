// The control panel of the J Vane family of video format converters. The model it serves comes
// from the name it is started by: link or copy it as MVane, Kiv2, ... to serve another model.

#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Terminator.h"
#include "link/CommPort.h"
#include "shell/AppIdentity.h"
#include "shell/Application.h"
#include "shell/PageShots.h"
#include "shell/ScreenshotDialogs.h"
#include "ui/PanelStyle.h"
#include "ui/RealDialogs.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    jvane::applyPanelStyle();
    QApplication::setApplicationName(QStringLiteral(JVANE_APP_TITLE));
    QApplication::setApplicationVersion(QStringLiteral(JVANE_VERSION));

    jvane::AppIdentity identity;
    identity.applicationTitle = QStringLiteral(JVANE_APP_TITLE);
    identity.versionComments = QStringLiteral("Control software for the J Vane, M Vane and Kiv2 converters");

    // JVANE_SCREENSHOT_DIR: pictures of the splash, of every box and of every page, then the
    // window closes; nobody is there to answer the boxes, so their default buttons do.
    const QString shots = qEnvironmentVariable("JVANE_SCREENSHOT_DIR");
    std::unique_ptr<jvane::ScreenshotDialogs> shotDialogs;
    jvane::RealDialogs realDialogs;
    jvane::Dialogs *dialogs = &realDialogs;
    if (!shots.isEmpty()) {
        shotDialogs = std::make_unique<jvane::ScreenshotDialogs>(shots);
        dialogs = shotDialogs.get();
    }

    jvane::RealClock clock;
    jvane::Terminator terminator;
    jvane::SerialCommPort port;
    terminator.addCleanup([&port] { port.setPortOpen(false); });

    // The name as started: a link named MVane must not be resolved to its target.
    const QString argv0 = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    jvane::Application app(jvane::ShellServices{clock, *dialogs, terminator, port}, identity, argv0,
                           QApplication::arguments().mid(1));
    if (!shots.isEmpty())
        app.setSplashShown([shots](jvane::frmInitial &splash) { jvane::saveSplashShot(splash, shots); });
    try {
        app.Main();
    } catch (const jvane::AppError &e) {
        // Start-up has no error trap of its own: the run-time error ends the program.
        dialogs->message(QStringLiteral("Run-time error '%1':\n\n%2").arg(e.number()).arg(e.description()),
                         identity.applicationTitle, jvane::Dialogs::Buttons::Ok, jvane::Dialogs::Icon::Critical);
        return 1;
    }

    if (!shots.isEmpty() && app.mainWindow()) {
        QTimer::singleShot(300, app.mainWindow(), [&app, &shotDialogs, shots] {
            const int pages = jvane::savePageShots(*app.mainWindow(), shots);
            QTextStream(stdout) << "Pictures in " << QDir(shots).absolutePath() << ": the splash, " << pages
                                << " of the pages, " << shotDialogs->pictures()
                                << " of boxes (answered as listed in boxes.txt); the caption in window.txt"
                                << Qt::endl;
        });
    }
    return qapp.exec();
}
