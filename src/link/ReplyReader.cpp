#include "link/ReplyReader.h"

#include "link/CommPort.h"

namespace jvane {

ReplyReader::Waiter *ReplyReader::firstWaiting() const
{
    for (Waiter *w : waiters_) {
        if (!w->done)
            return w;
    }
    return nullptr;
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
    // Only a line that is still arriving has a tail to drop; a line cut off earlier that never
    // went on is over, and must not cost this exchange its reply.
    dropTail_ = !pending_.isEmpty();
    pending_.clear();
}

void ReplyReader::dispatch()
{
    for (;;) {
        const qsizetype end = pending_.indexOf(QLatin1Char('\n'));
        if (end < 0)
            break;
        QString line = pending_.left(end);
        pending_.remove(0, end + 1);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (dropTail_) {
            dropTail_ = false;
            continue;
        }
        if (Waiter *w = firstWaiting()) {
            w->overflow = line.size() > MaxLineLength;
            w->line = w->overflow ? line.left(MaxLineLength) : line;
            w->done = true;
        }
        // A line nobody waits for is one the next exchange would throw away anyway.
    }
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
