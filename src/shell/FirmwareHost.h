#pragma once

#include <QString>

#include <optional>

namespace jvane {

class WindowBusy;

// What the firmware download needs of the rest of the panel. The main window implements it
// with the command link, the status button and the push; tests implement it with fakes.
class FirmwareHost {
public:
    virtual ~FirmwareHost() = default;

    // The file name, without extension, under which the program was started ("WJVane").
    virtual QString exeBaseName() const = 0;

    // The main window's lock: the download locks the window's input itself (its box stays
    // usable) and sets the pointer alone.
    virtual WindowBusy &windowBusy() = 0;

    // Whether the status button reads "Status On", and its Click handler.
    virtual bool statusPollingOn() const = 0;
    virtual void toggleStatusPolling() = 0;

    // "update!" through the command link (delay 0.1 s, awaiting the reply when replies are
    // awaited, reply check on). The reply text of this very exchange, or nothing when the link
    // did not send or no reply came.
    virtual std::optional<QString> sendUpdate() = 0;

    // While held, the command link starts no exchange of its own (status poll, network
    // client requests wait), so nothing is mixed into the firmware stream.
    virtual void holdLink(bool held) = 0;

    // The status timer Timer7 enabled again (the next exchange decides whether it stays on).
    virtual void enableStatusTimer() = 0;

    // cmdInitialize_Click: the whole settings mirror to the converter, the Main page shown.
    virtual void pushSettings() = 0;
};

} // namespace jvane
