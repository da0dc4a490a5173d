#pragma once

#include <QString>

namespace jvane {

// What the link needs of its neighbours. The main window implements these and hands them over;
// the link never reaches into another subsystem's widgets.

// The video subsystem's operations the link starts.
class VideoPeer {
public:
    virtual ~VideoPeer() = default;
    // Brings the converter in line with the whole settings mirror.
    virtual void SetJvane() = 0;
    // Index 1 resets the converter (the status poll asks for it on some input states).
    virtual void cmdReset_Click(int index) = 0;
};

// The stored screen state, written before the program ends from the time-out box.
class StoragePeer {
public:
    virtual ~StoragePeer() = default;
    virtual void Save_Screen() = 0;
};

// The parts of the main window the link switches.
class LinkWindow {
public:
    virtual ~LinkWindow() = default;
    // The whole main window (the status check keeps the operator out while it runs).
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // Undoes the network lock-out when it is in force (the File page button is disabled):
    // the Tools tabs come back, "Comm. Setup" is shown, the window's command buttons are enabled.
    // Does nothing otherwise.
    virtual void liftNetworkLockOut() = 0;
    // The "Flash Upgrade" button.
    virtual void setFlashUpgradeEnabled(bool enabled) = 0;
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
