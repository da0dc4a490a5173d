#pragma once

#include "common/Guarded.h"

#include <QScrollBar>

namespace jvane {

class ScrollBarModel;

// A QScrollBar that shows a ScrollBarModel and hands the operator's actions back to it.
// QScrollBar wants its minimum below its maximum; the view runs from 0 to |Max - Min| with
// Min at the left (top) end, so a bar from +720 to -720 counts down to the right as the
// operator expects. Arrows and page clicks set the model's Value (its Change runs), a drag of
// the thumb runs Scroll for each position and Change once when the thumb is let go.
//
// A held arrow or groove repeats one step at a time: while a step's handler waits for the
// converter the bar's repeat does not step, and once the handler is back the repeat resumes as
// if the step had been instant. The release of a click waits behind the handler and so comes
// before the next repeat: a click steps once however slow the converter. An error ends the
// repeat, as it does for the step buttons.
class ScrollBarView : public QScrollBar {
    Q_OBJECT
public:
    ScrollBarView(ScrollBarModel &model, Qt::Orientation orientation, ErrorPath onError, QWidget *parent = nullptr);

    ScrollBarModel &model() const { return model_; }
    // The model's value at a position of the view and back.
    int valueAt(int position) const;
    int positionOf(int value) const;

protected:
    bool event(QEvent *event) override;

private:
    // QScrollBar's own timings of the repeat: the wait after the press, then between steps.
    static constexpr int RepeatDelayMs = 500;
    static constexpr int RepeatIntervalMs = 50;

    void showModel();
    void operatorMoved(int position);

    ScrollBarModel &model_;
    ErrorPath onError_;
    bool showing_ = false;
    // A step's handler runs; one ran; the repeat fell due meanwhile.
    bool stepping_ = false;
    bool stepped_ = false;
    bool repeatDue_ = false;
    // Events of the bar's being handled, one inside another.
    int eventDepth_ = 0;
};

} // namespace jvane
