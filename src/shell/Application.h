#pragma once

#include "common/PanelState.h"
#include "shell/AppIdentity.h"
#include "shell/ImageList.h"
#include "shell/frmInitial.h"
#include "shell/frmJVaneLux.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace jvane {


// The program's start: the model from the name it was started by, the splash for one second,
// then the main window loaded, branded and shown.
class Application {
public:
    // `argv0`: the name the program was started by (not the resolved link).
    Application(const ShellServices &services, const AppIdentity &identity, QString argv0,
                QStringList arguments);
    ~Application();

    // Called with the new main window before its Load handler runs (the place to wire the
    // subsystems that are not part of the window itself).
    void setWiring(std::function<void(frmJVaneLux &)> wiring) { wiring_ = std::move(wiring); }

    // Called once the splash is on screen, before its second of showing.
    void setSplashShown(std::function<void(frmInitial &)> hook) { splashShown_ = std::move(hook); }

    // Returns when start-up is done; the windows' events run the program from then on.
    void Main();

    // The values Main sets before the main window exists.
    const PanelState &startupState() const { return startup_; }
    frmJVaneLux *mainWindow() const { return window_.get(); }
    frmInitial *splash() const { return splash_; }

private:
    ShellServices services_;
    AppIdentity identity_;
    QString argv0_;
    QStringList arguments_;
    PanelState startup_;
    ImageList images_;
    QPointer<frmInitial> splash_;
    std::unique_ptr<frmJVaneLux> window_;
    std::function<void(frmJVaneLux &)> wiring_;
    std::function<void(frmInitial &)> splashShown_;
};

} // namespace jvane
