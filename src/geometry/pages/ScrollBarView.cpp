#include "geometry/pages/ScrollBarView.h"

#include "geometry/ScrollBarModel.h"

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
    guarded(
        [&] {
            if (isSliderDown())
                model_.dragTo(value);
            else
                model_.setValue(value);
        },
        onError_);
}

} // namespace jvane
