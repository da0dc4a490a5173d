#include "storage/ImportBatch.h"

#include "common/Clock.h"
#include "common/Guarded.h"
#include "data/DataConnection.h"

#include <cmath>

namespace jvane {

ImportBatch::ImportBatch(DataConnection &own, Clock &clock)
    : own_(own), clock_(clock), timer_(clock.createTimer(nullptr)), served_(clock.now())
{
    timer_->setInterval(int(std::lround(BatchSeconds * 1000)));
    // Runs only while a box (or a wait) serves events: the import itself is at rest then.
    QObject::connect(timer_.get(), &ClockTimer::timeout, timer_.get(), [this] {
        timer_->stop();
        guarded([this] { flush(); }, [this](const AppError &e) { failure_ = e; });
    });
}

ImportBatch::~ImportBatch()
{
    // Only rows of a run that failed are still held here; they never reached the file.
    loseFrom(0);
}

void ImportBatch::hold(const std::shared_ptr<Recordset> &rows, int index)
{
    // A name met twice within one batch changes the row it added the first time.
    const auto at = heldAt_.constFind(rows.get());
    if (at != heldAt_.constEnd()) {
        held_[*at].indexes += index;
        return;
    }
    if (held_.isEmpty())
        timer_->start();
    heldAt_.insert(rows.get(), int(held_.size()));
    held_.append(Held{rows, {index}});
}

void ImportBatch::loseFrom(int first)
{
    for (int i = first; i < held_.size(); ++i)
        lost_ += held_.at(i).indexes;
    held_.clear();
    heldAt_.clear();
}

void ImportBatch::flush()
{
    timer_->stop();
    if (held_.isEmpty())
        return;
    try {
        own_.BeginTrans();
    } catch (const AppError &) {
        // The file stayed held beyond the wait: none of the held rows was written.
        loseFrom(0);
        throw;
    }
    int written = 0;
    try {
        // Each save is a step of its own inside the transaction, so a refused row takes back
        // only itself.
        for (; written < held_.size(); ++written)
            own_.SaveRecordset(*held_.at(written).rows);
        own_.CommitTrans();
    } catch (const AppError &) {
        if (!guarded([this] { own_.CommitTrans(); }, {})) {
            guarded([this] { own_.RollBackTrans(); }, {});
            written = 0;
        }
        loseFrom(written);
        throw;
    }
    held_.clear();
    heldAt_.clear();
}

void ImportBatch::breathe()
{
    raiseFailure();
    if (clock_.now() - served_ < BatchSeconds)
        return;
    flush();
    clock_.serveEvents();
    served_ = clock_.now();
    raiseFailure();
}

void ImportBatch::raiseFailure()
{
    if (failure_)
        throw *std::exchange(failure_, std::nullopt);
}

QList<int> ImportBatch::takeLost()
{
    return std::exchange(lost_, {});
}

} // namespace jvane
