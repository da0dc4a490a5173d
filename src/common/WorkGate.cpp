#include "common/WorkGate.h"

#include "common/Clock.h"
#include "common/Guarded.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>
#include <vector>

namespace jvane {

namespace {

struct GateState {
    // Every end of work unsettles the gate and asks for a turn; lives as long as the program.
    WorkDepth::Listener ended{[] { WorkGate::workEnded(); }};
    std::vector<WorkGate::Door *> doors;
    // What the operator did during the last work has been served.
    bool settled = true;
    bool turnScheduled = false;
    // The gate's own pass over the operator's input: its end is no new end of work.
    bool serving = false;
};

GateState &gate()
{
    static GateState state;
    return state;
}

} // namespace

bool WorkGate::isFree()
{
    return WorkDepth::current() == 0;
}

bool WorkGate::isSettled()
{
    return isFree() && gate().settled;
}

WorkGate::Door::Door(Rank rank, std::function<bool()> waiting, std::function<void()> takeOne)
    : rank_(rank), waiting_(std::move(waiting)), takeOne_(std::move(takeOne))
{
    std::vector<Door *> &doors = gate().doors;
    doors.insert(std::upper_bound(doors.begin(), doors.end(), this,
                                  [](const Door *a, const Door *b) { return a->rank_ < b->rank_; }),
                 this);
}

WorkGate::Door::~Door()
{
    std::erase(gate().doors, this);
}

void WorkGate::Door::knock()
{
    scheduleTurn();
}

void WorkGate::workEnded()
{
    if (gate().serving)
        return;
    gate().settled = false;
    scheduleTurn();
}

void WorkGate::scheduleTurn()
{
    // On the event loop's next turn: the work that just ended may be one step of a longer one
    // (a handler between two of its waits), which that turn shows by being inside it again.
    GateState &g = gate();
    if (g.turnScheduled || !QCoreApplication::instance())
        return;
    g.turnScheduled = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &WorkGate::takeTurn, Qt::QueuedConnection);
}

void WorkGate::takeTurn()
{
    GateState &g = gate();
    g.turnScheduled = false;
    // Not free after all: the end of the work under way schedules the next turn.
    if (!isFree())
        return;
    if (!g.settled) {
        // The operator first: what was done while the panel worked acts now, in the order made,
        // all of it (the Clock's one drain).
        {
            const QScopedValueRollback serving(g.serving, true);
            Clock::serveWaitingInput();
        }
        g.settled = true;
    }
    // One piece of other work, then a new turn: what the operator did during it goes first.
    const std::vector<Door *> doors = g.doors;
    for (Door *door : doors) {
        if (std::find(g.doors.begin(), g.doors.end(), door) == g.doors.end() || !door->waiting_ || !door->waiting_())
            continue;
        door->takeOne_();
        break;
    }
    for (Door *door : g.doors) {
        if (door->waiting_ && door->waiting_()) {
            scheduleTurn();
            break;
        }
    }
}

} // namespace jvane
