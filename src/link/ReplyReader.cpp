#include "link/ReplyReader.h"

#include "common/Clock.h"
#include "link/CommPort.h"

namespace jvane {

ReplyReader::Waiter *ReplyReader::firstWaiting() const
{
    const double now = clock_.now();
    Waiter *newest = nullptr;
    for (Waiter *w : waiters_) {
        if (w->done)
            continue;
        if (w->until >= now)
            return w;
        newest = w;
    }
    // Every one waiting has run out of time: the newest is the one still to look at its line.
    return newest;
}

double ReplyReader::openUntil() const
{
    double until = clock_.now();
    for (const Waiter *w : waiters_)
        if (!w->done)
            until = qMax(until, w->until);
    return until;
}

void ReplyReader::noteArrival()
{
    lastArrival_ = clock_.now();
}

void ReplyReader::pump()
{
    pending_ += port_.input();
    dispatch();
}

void ReplyReader::flush()
{
    pump();
    if (firstWaiting())
        return;
    // Only a line that is still arriving has a tail to drop; a piece whose line stopped coming
    // (a lost line end, noise, the end of a flood or of an endless line) is over, and must not
    // cost this exchange its reply.
    if (!pending_.isEmpty() || dropTail_)
        dropTail_ = clock_.now() - lastArrival_ <= StillArriving;
    pending_.clear();
}

void ReplyReader::dispatch()
{
    // Lines are taken by position and the text is cut once: a backlog of many short lines costs
    // one pass, not one shift of the rest per line.
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = pending_.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            break;
        const qsizetype from = start;
        start = end + 1;
        if (dropTail_) {
            dropTail_ = false;
            continue;
        }
        Waiter *w = firstWaiting();
        if (!w)
            continue; // a line nobody waits for is one the next exchange would throw away anyway
        qsizetype length = end - from;
        if (length > 0 && pending_.at(end - 1) == QLatin1Char('\r'))
            --length;
        w->overflow = length > MaxLineLength;
        w->line = pending_.mid(from, qMin(length, qsizetype(MaxLineLength)));
        w->done = true;
    }
    pending_.remove(0, start);
    if (pending_.size() <= MaxLineLength)
        return;
    // Endless text without a line end: never wait on it, never keep it.
    if (!dropTail_) {
        if (Waiter *w = firstWaiting()) {
            w->line = pending_.left(MaxLineLength);
            w->overflow = true;
            w->done = true;
        }
    }
    pending_.clear();
    dropTail_ = true;
}

} // namespace jvane
