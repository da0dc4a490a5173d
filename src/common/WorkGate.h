#pragma once

#include <functional>

namespace jvane {

// The one gate through which work that comes from outside the work under way begins: a network
// call that needs the line or the database, a status check that fell due, a repeat step of a
// held button or bar. The panel is free only when nothing of its own runs (WorkDepth at zero:
// no handler, wait, box, call or pass of the gate's). When it becomes free the gate first
// serves what the operator did meanwhile, in the order made, and only then opens one door at a
// time in rank order: the waiting network calls before a status check that fell due.
//
// The operator's input needs no door: while the panel works it waits in the platform's queue
// (Clock::setInputWaits), and the gate's turn hands it over before anything else goes.
//
//     WorkGate::Door door(WorkGate::Rank::StatusCheck,
//                         [this] { return due_; },
//                         [this] { due_ = false; check(); });
//     ...
//     due_ = true;
//     door.knock();        // runs at the gate's next turn, after the operator's input
class WorkGate {
public:
    enum class Rank { NetworkCall = 1, StatusCheck = 2 };

    // Nothing of the panel's runs: work may begin.
    static bool isFree();
    // Free, and what the operator did while the panel worked has been served: a repeat step
    // may go (it must not run ahead of a release that waited).
    static bool isSettled();

    class Door {
    public:
        // `waiting` says whether work waits behind the door; `takeOne` begins the first of it.
        Door(Rank rank, std::function<bool()> waiting, std::function<void()> takeOne);
        ~Door();
        Door(const Door &) = delete;
        Door &operator=(const Door &) = delete;

        // Work waits behind this door: the gate takes it at its next turn.
        void knock();

    private:
        friend class WorkGate;
        Rank rank_;
        std::function<bool()> waiting_;
        std::function<void()> takeOne_;
    };

    // Called as the panel's work ends (WorkDepth back at zero).
    static void workEnded();

private:
    static void scheduleTurn();
    static void takeTurn();
};

} // namespace jvane
