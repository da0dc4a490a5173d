#pragma once

#include "link/JVaneNetwork.h"
#include "link/NetworkClient.h"
#include "link/NetworkControl.h"
#include "link/NetworkHost.h"

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>

namespace jvane {

class CallBoxes;
class Clock;
class DeviceLink;
class Dialogs;
class RandomSource;
struct PanelState;

// Network control as the main window holds it: the client's object behind the link's client
// calls, the Network branch of the mode switch and the object on the session bus. Built once the
// lock-out, the pages, the listing, the recall and the reset it calls exist.
class NetworkService {
public:
    struct Parts {
        PageSwitch *pages = nullptr;
        PresetListing *presets = nullptr;
        PresetRecall *recall = nullptr;     // may be missing from a build
        std::function<void()> reset;        // the converter reset; may be missing from a build
        // The layer of the window's boxes that keeps a call's boxes until it is answered, and the
        // bound of a call's database waits (see NetworkHost).
        CallBoxes *callBoxes = nullptr;
        std::function<void(double seconds, const std::function<void()> &work)> databaseWaitsWithin;
    };

    // `busClock` bounds the waits for the client: the real clock.
    NetworkService(PanelState &state, DeviceLink &link, Dialogs &dialogs, RandomSource &random,
                   Clock &busClock, NetworkLockout &lockout, const Parts &parts, const QString &title,
                   const QDBusConnection &connection = QDBusConnection::sessionBus());
    ~NetworkService();

    // Takes the bus name and, once it holds it, joins the link (its Network switch and its
    // client calls). Without it the panel runs without network control.
    JVaneNetwork::Start start();

    BusNetworkClient &client() { return client_; }
    NetworkControl &control() { return *control_; }
    JVaneNetwork &service() { return *service_; }

private:
    DeviceLink &link_;
    QDBusConnection connection_;
    BusNetworkClient client_;
    std::unique_ptr<NetworkControl> control_;
    std::unique_ptr<JVaneNetwork> service_;
};

} // namespace jvane
