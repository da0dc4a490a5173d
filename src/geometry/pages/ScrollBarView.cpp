#include "geometry/pages/ScrollBarView.h"

#include "geometry/ScrollBarModel.h"
#include "geometry/pages/ControlViews.h"
#include "common/WorkGate.h"

#include <QEvent>
#include <QScopedValueRollback>

#include <utility>

namespace jvane {

ScrollBarView::ScrollBarView(ScrollBarModel &model, Qt::Orientation orientation, ErrorPath onError, QWidget *parent)
    : QScrollBar(orientation, parent), model_(model), onError_(std::move(onError))
{
    setObjectName(model.name());
    setTracking(true);
    // A click chooses the bar as the control the wheel turns; a wheel over a bar the operator
    // has not chosen does nothing.
    setFocusPolicy(Qt::ClickFocus);
    showModel();
    connect(&model_, &ScrollBarModel::shown, this, &ScrollBarView::showModel);
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBarView::operatorMoved);
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { guarded([this] { model_.beginDrag(); }, onError_); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { guarded([this] { model_.endDrag(); }, onError_); });
}

int ScrollBarView::valueAt(int position) const
{
    return model_.Max() >= model_.Min() ? model_.Min() + position : model_.Min() - position;
}

int ScrollBarView::positionOf(int value) const
{
    return model_.Max() >= model_.Min() ? value - model_.Min() : model_.Min() - value;
}

bool ScrollBarView::event(QEvent *event)
{
    // The bar's timer is its repeat, running while an arrow or the groove is held.
    const bool repeatTick = event->type() == QEvent::Timer && repeatAction() != SliderNoAction;
    if (repeatTick && stepping_) {
        // Timers are served while the handler waits; a nested step would go out before the
        // converter answered this one, and before the release that may be waiting behind it.
        repeatDue_ = true;
        return true;
    }
    if (repeatTick && !WorkGate::isSettled()) {
        // Other work of the panel runs (a recall, a network call, a box): the hold steps again
        // once it has ended, from what it left.
        return true;
    }
    bool handled = false;
    {
        QScopedValueRollback depth(eventDepth_, eventDepth_ + 1);
        handled = QScrollBar::event(event);
    }
    // Only once the press, the move or the tick that made a step has returned, with whatever
    // timing QScrollBar gave itself on the way out (its repaint is an event inside it). A
    // release that a box took meanwhile never reaches the bar: with no button held the repeat
    // ends here. Otherwise, where the repeat fell due during the step, the next one comes as
    // long after this moment as it would have after an instant step, so a release that waited
    // behind the step is taken first.
    if (eventDepth_ == 0) {
        const bool stepped = std::exchange(stepped_, false);
        const bool due = std::exchange(repeatDue_, false);
        if (stepped && repeatAction() != SliderNoAction) {
            if (!anyMouseButtonHeld())
                setRepeatAction(SliderNoAction);
            else if (due)
                setRepeatAction(repeatAction(), repeatTick ? RepeatIntervalMs : RepeatDelayMs, RepeatIntervalMs);
        }
    }
    return handled;
}

void ScrollBarView::showModel()
{
    showing_ = true;
    setRange(0, qAbs(int(model_.Max()) - int(model_.Min())));
    setSingleStep(model_.SmallChange());
    setPageStep(model_.LargeChange());
    setValue(positionOf(model_.Value()));
    showing_ = false;
}

void ScrollBarView::operatorMoved(int position)
{
    if (showing_)
        return;
    const int value = valueAt(position);
    stepped_ = true;
    bool done = false;
    {
        QScopedValueRollback stepping(stepping_, true);
        done = guarded(
            [&] {
                if (isSliderDown())
                    model_.dragTo(value);
                else
                    model_.setValue(value);
            },
            onError_);
    }
    // After an error box the operator is asked again, not stepped on.
    if (!done)
        setRepeatAction(SliderNoAction);
}

} // namespace jvane
