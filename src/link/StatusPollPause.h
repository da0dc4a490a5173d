#pragma once

namespace jvane {

struct PanelState;
class StatusTimer;

// The status poll stands still for the life of the scope: it sends no query
// (StatusCheckBlocked) and its timer is stopped, so that no status check takes a reply meant
// for someone else or gives the operator the window back in the middle of a wait. The block
// comes back as it was found on every way out; the timer starts again when it was running,
// unless polling was switched off meanwhile (Remote Control) or the holder restarts it itself.
//
//     StatusPollPause pause(state, link.statusTimer());
//     port.setOutput(line);            // the terminal's own exchange
//     clock.waitUntil(...);
class StatusPollPause {
public:
    enum class Resume {
        IfRunning, // the timer runs again when it ran before (and polling is still on)
        Never,     // the holder starts the timer itself when it is done (the firmware download)
    };

    StatusPollPause(PanelState &state, StatusTimer &timer, Resume resume = Resume::IfRunning);
    ~StatusPollPause();
    StatusPollPause(const StatusPollPause &) = delete;
    StatusPollPause &operator=(const StatusPollPause &) = delete;

private:
    PanelState &state_;
    StatusTimer &timer_;
    Resume resume_;
    int previous_;
    bool wasActive_;
};

} // namespace jvane
