#pragma once

// A link wired to the fakes: an in-memory port with a converter behind it, virtual time,
// scripted boxes, and neighbours that record what the link asked of them.

#include "common/Clock.h"
#include "common/WindowBusy.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "link/CommPort.h"
#include "link/DeviceLink.h"
#include "support/PanelFakes.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace jvane::test {

struct RecordingVideo {
    void SetJvane()
    {
        ++setJvaneCalls;
        if (onSetJvane)
            onSetJvane();
    }
    void cmdReset_Click(int index)
    {
        resets += index;
        if (onReset)
            onReset();
    }
    int setJvaneCalls = 0;
    QList<int> resets;
    std::function<void()> onSetJvane;
    std::function<void()> onReset;
};

struct RecordingStorage {
    void Save_Screen() { ++saves; }
    int saves = 0;
};

struct RecordingWindow {
    void setWindowEnabled(bool enabled)
    {
        windowEnabled = enabled;
        enabledHistory += enabled;
    }
    // The main window's lock as the link takes it: each lock and release recorded as the window
    // enabled or not, each hold of the operator's input (the status check) as held or not.
    WindowBusy busy{WindowBusy::Window{[this](bool locked) { setWindowEnabled(!locked); }, {}, {}, {},
                                       [this](bool held) { heldHistory += held; }, [this] { ++heldDrops; }}};
    void liftNetworkLockOut() { ++lockOutLifts; }
    void setFlashUpgradeEnabled(bool enabled) { flashEnabled = enabled; }
    bool windowEnabled = true;
    QList<bool> enabledHistory;
    QList<bool> heldHistory;
    int heldDrops = 0;
    int lockOutLifts = 0;
    bool flashEnabled = true;
};

struct RecordingErrors : ErrorReporter {
    void HandleError(const AppError &error) override { errors += error; }
    QList<AppError> errors;
};

struct RecordingClient : NetworkClient {
    void AcceptPresetsFromJVane(const QString &text) override
    {
        accepted += text;
        if (fail)
            throw AppError(errc::EFail, QStringLiteral("The client is gone"), QStringLiteral("client"));
    }
    void JVaneNwStateChange() override
    {
        ++stateChanges;
        if (fail)
            throw AppError(errc::EFail, QStringLiteral("The client is gone"), QStringLiteral("client"));
    }
    QStringList accepted;
    int stateChanges = 0;
    bool fail = false;
};

// The link's neighbours as recording fakes.
struct LinkNeighbours {
    RecordingErrors errors;
    RecordingVideo video;
    RecordingStorage storage;
    RecordingWindow window;

    // What the link starts in the window and the subsystems above it, recorded here.
    LinkCalls calls()
    {
        LinkCalls c;
        c.SetJvane = [this] { video.SetJvane(); };
        c.cmdReset_Click = [this](int index) { video.cmdReset_Click(index); };
        c.Save_Screen = [this] { storage.Save_Screen(); };
        c.liftNetworkLockOut = [this] { window.liftNetworkLockOut(); };
        c.setFlashUpgradeEnabled = [this](bool enabled) { window.setFlashUpgradeEnabled(enabled); };
        return c;
    }
};

// The neighbours with the boxes scripted and the end recorded, for a link on a line of the
// test's own.
struct RecordingPeers : LinkNeighbours {
    ScriptedDialogs dialogs;
    TestTerminator terminator;

    LinkServices services(PanelState &state, CommPort &port, Clock &clock)
    {
        return LinkServices{state, port, clock, dialogs, terminator, errors, window.busy};
    }
};

// The link on the panel's fakes.
struct LinkRig : PanelFakes, LinkNeighbours {
    LinkRig()
    {
        state.ExeName = QStringLiteral("WJVane");
        state.AwaitReplies = 1; // as after the main window's load
        port.setPortOpen(true);
        link.calls() = calls();
    }

    // One exchange with the await flag in force, as the pages send; this exchange's own answer.
    ExchangeResult send(const QString &command, double delay = 0.1, int check = 0)
    {
        return link.line().exchange(command, delay, state.AwaitReplies, check);
    }

    PanelState state;
    DeviceLink link{LinkServices{state, port, clock, dialogs, terminator, errors, window.busy}};
};

// The link on a real serial line and the real clock, with recording neighbours: the test points a
// port at its line and opens it.
struct LineLinkRig {
    LineLinkRig()
    {
        state.ExeName = QStringLiteral("WJVane");
        state.AwaitReplies = 1;
        link.calls() = peers.calls();
    }
    ~LineLinkRig() { port.setPortOpen(false); }

    PanelState state;
    SerialCommPort port;
    RealClock clock;
    RecordingPeers peers;
    DeviceLink link{peers.services(state, port, clock)};
};

// The lines the converter received, by command.
inline int countOf(const QStringList &lines, const QString &line)
{
    return int(lines.count(line));
}

} // namespace jvane::test
