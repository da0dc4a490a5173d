#include "link/NetworkService.h"

#include "common/Clock.h"
#include "link/ControlModes.h"
#include "link/DeviceLink.h"

namespace jvane {

NetworkService::NetworkService(PanelState &state, DeviceLink &link, Dialogs &dialogs,
                               RandomSource &random, Clock &busClock, NetworkLockout &lockout,
                               const Parts &parts, const QString &title,
                               const QDBusConnection &connection)
    : link_(link), connection_(connection), client_(state, connection, busClock)
{
    NetworkHost host;
    host.link = &link;
    host.lockout = &lockout;
    host.pages = parts.pages;
    host.presets = parts.presets;
    host.recall = parts.recall;
    host.reset = parts.reset;
    host.dialogs = &dialogs;
    host.random = &random;
    control_ = std::make_unique<NetworkControl>(state, host, client_, title);
    // The pause between busy deliveries is a wait of the panel's: the operator's input waits too.
    control_->setEventPump([&clock = link.clock()] { clock.serveEvents(); });
    service_ = std::make_unique<JVaneNetwork>(state, host, JVaneNetworkIdentity::forDeliverable(title));
}

NetworkService::~NetworkService()
{
    if (link_.controlModes().networkControlAvailable())
        link_.controlModes().setNetworkControl(nullptr);
    if (link_.networkClient() == &client_)
        link_.setNetworkClient(nullptr);
}

JVaneNetwork::Start NetworkService::start()
{
    const JVaneNetwork::Start result = service_->start(connection_);
    // Without the bus name no client can reach this panel: the Network button stays unused.
    if (result == JVaneNetwork::Start::Serving) {
        link_.controlModes().setNetworkControl(control_.get());
        link_.setNetworkClient(&client_);
    }
    return result;
}

} // namespace jvane
