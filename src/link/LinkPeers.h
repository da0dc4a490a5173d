#pragma once

#include "common/AppError.h"

#include <QString>

#include <functional>

namespace jvane {

// What the link needs of its neighbours. The main window implements or fills these in and hands
// them over; the link never reaches into another subsystem's widgets.

// A call the main window did not fill in is a fault of the wiring: it fails with an error that
// names it instead of doing nothing.
template <typename... Args>
std::function<void(Args...)> unwiredCall(const char *name)
{
    return [name](Args...) {
        const QString call = QLatin1String(name);
        throw AppError(errc::Internal, QStringLiteral("%1 is not connected").arg(call), call);
    };
}

// What the link starts in the subsystems built after it and in the window, filled in by the
// main window once they stand.
struct LinkCalls {
    // Brings the converter in line with the whole settings mirror.
    std::function<void()> SetJvane = unwiredCall("SetJvane");
    // Index 1 resets the converter (the status poll asks for it on some input states).
    std::function<void(int)> cmdReset_Click = unwiredCall<int>("cmdReset_Click");
    // The stored screen state, written before the program ends from the time-out box.
    std::function<void()> Save_Screen = unwiredCall("Save_Screen");
    // Undoes the network lock-out when it is in force (the File page button is disabled):
    // the Tools tabs come back, "Comm. Setup" is shown, the window's command buttons are enabled.
    // Does nothing otherwise.
    std::function<void()> liftNetworkLockOut = unwiredCall("liftNetworkLockOut");
    // The "Flash Upgrade" button.
    std::function<void(bool)> setFlashUpgradeEnabled = unwiredCall<bool>("setFlashUpgradeEnabled");
};

// The network client program's object, as the panel calls it. Calls may fail with an AppError
// (the client is gone or rejected the call).
class NetworkClient {
public:
    // What the client is told when the line to the converter fails while it drives the panel.
    static inline const QString Rs232Problem = QStringLiteral("Rs232 Problem");

    virtual ~NetworkClient() = default;
    virtual void AcceptPresetsFromJVane(const QString &text) = 0;
    virtual void JVaneNwStateChange() = 0;
};

// The switch into Network Control, supplied by the network-control service. The control-mode
// switch has already told a leaving client, painted the buttons and set ControlMode to 2 when it
// calls this; the handler runs the rest (lock-out, link check, list delivery or revert).
class NetworkControlSwitch {
public:
    virtual ~NetworkControlSwitch() = default;
    virtual void enterNetworkControl() = 0;
};

} // namespace jvane
