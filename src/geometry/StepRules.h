#pragma once

#include <QtGlobal>

namespace jvane {

class ScrollBarModel;

// A control that a press-and-hold button moves: a scroll bar, or the input aspect slider of the
// video pages (a Long). Setting Value runs the control's Change handling at once when it moves.
class StepControl {
public:
    virtual ~StepControl() = default;
    virtual qint32 Value() const = 0;
    virtual qint32 Min() const = 0;
    virtual qint32 Max() const = 0;
    virtual void setValue(qint32 value) = 0;
};

// A scroll bar of the geometry seen as a step control.
class ScrollBarStep final : public StepControl {
public:
    explicit ScrollBarStep(ScrollBarModel &bar) : bar_(bar) {}
    qint32 Value() const override;
    qint32 Min() const override;
    qint32 Max() const override;
    void setValue(qint32 value) override;

private:
    ScrollBarModel &bar_;
};

namespace steps {

// The property that bounds a step: the button moves the control toward it.
enum class End { Min, Max };

// The distance from Value to the end, read from the control now.
qint64 room(const StepControl &control, End toward);

// The largest of the sizes largest, largest / 10, ..., 1 that fits the room; 0 when none does.
qint32 fittingSize(qint64 room, qint32 largest);

// One step of the largest size that fits, tested once (the zoom step buttons, the matte
// presses, the zoom step codes of the repeat). Returns whether the control moved.
bool single(StepControl &control, End toward, qint32 largest);

// The sizes as stages, largest first, each stage reading Value and the end again: stage 1 moves
// its size when the room allows it, a later stage when the room is below the size before it
// and not below its own. One run can so move by several sizes (115 of room with 100, 10, 1:
// all three). Every move is one assignment whose Change handling has run before the next test.
// Returns the number of moves.
int stages(StepControl &control, End toward, qint32 largest);

} // namespace steps
} // namespace jvane
