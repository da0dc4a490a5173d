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
class ScrollBarView : public QScrollBar {
    Q_OBJECT
public:
    ScrollBarView(ScrollBarModel &model, Qt::Orientation orientation, ErrorPath onError, QWidget *parent = nullptr);

    ScrollBarModel &model() const { return model_; }
    // The model's value at a position of the view and back.
    int valueAt(int position) const;
    int positionOf(int value) const;

private:
    void showModel();
    void operatorMoved(int position);

    ScrollBarModel &model_;
    ErrorPath onError_;
    bool showing_ = false;
};

} // namespace jvane
