/*
 * Saves the block flag and whether the timer ran, then blocks polling and stops the timer; the
 * destructor puts the flag back and may restart the timer.
 */
#include "link/StatusPollPause.h"

#include "common/PanelState.h"
#include "link/StatusTimer.h"

namespace jvane {

StatusPollPause::StatusPollPause(PanelState &state, StatusTimer &timer, Resume resume)
    : state_(state), timer_(timer), resume_(resume), previous_(state.StatusCheckBlocked), wasActive_(timer.isActive())
{
    state_.StatusCheckBlocked = 1;
    timer_.stop();
}

StatusPollPause::~StatusPollPause()
{
    state_.StatusCheckBlocked = previous_;
    // With polling switched off meanwhile (statusOn false), the timer stays stopped even if it ran
    // before.
    if (resume_ == Resume::IfRunning && wasActive_ && timer_.statusOn() && !timer_.isActive())
        timer_.start();
}

} // namespace jvane
