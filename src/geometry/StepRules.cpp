/*
 * Adapts a ScrollBarModel to StepControl and moves a control toward one end in decimal sizes.
 * room() measures the distance left, fittingSize() picks one size for single(), and stages() tries
 * each size, re-reading the control after every move.
 */
#include "geometry/StepRules.h"

#include "geometry/ScrollBarModel.h"

namespace jvane {

qint32 ScrollBarStep::Value() const
{
    return bar_.Value();
}

qint32 ScrollBarStep::Min() const
{
    return bar_.Min();
}

qint32 ScrollBarStep::Max() const
{
    return bar_.Max();
}

void ScrollBarStep::setValue(qint32 value)
{
    bar_.setValue(value);
}

namespace steps {

namespace {

qint32 endOf(const StepControl &control, End toward)
{
    return toward == End::Min ? control.Min() : control.Max();
}

void move(StepControl &control, End toward, qint32 size)
{
    const qint64 value = control.Value();
    const qint64 end = endOf(control, toward);
    // The direction comes from where the end lies, so a bar whose Min exceeds Max steps correctly.
    // Callers move only by a size within the room, so the end is never overshot.
    control.setValue(qint32(end >= value ? value + size : value - size));
}

} // namespace

qint64 room(const StepControl &control, End toward)
{
    const qint64 distance = qint64(endOf(control, toward)) - qint64(control.Value());
    return distance < 0 ? -distance : distance;
}

qint32 fittingSize(qint64 room, qint32 largest)
{
    // Sizes shrink by integer division: largest 100 with room 15 tries 100, then returns 10; room
    // 0 returns 0.
    for (qint32 size = largest; size >= 1; size /= 10) {
        if (size <= room)
            return size;
    }
    return 0;
}

bool single(StepControl &control, End toward, qint32 largest)
{
    const qint32 size = fittingSize(room(control, toward), largest);
    if (size == 0)
        return false;
    move(control, toward, size);
    return true;
}

int stages(StepControl &control, End toward, qint32 largest)
{
    int moves = 0;
    qint32 previous = 0; // no stage before the first
    for (qint32 size = largest; size >= 1; previous = size, size /= 10) {
        const qint64 r = room(control, toward);
        // With room 25 and sizes 100, 10, 1, the 10 moves (25 < 100) and leaves 15; the 1 is then
        // skipped because 15 is not below 10.
        if (r >= size && (previous == 0 || r < previous)) {
            move(control, toward, size);
            ++moves;
        }
    }
    return moves;
}

} // namespace steps
} // namespace jvane
