/*
 * Holds a widget-free scroll bar. Every incoming value passes checked(), which converts it to 16
 * bits and tests it against Min..Max before any field changes. An accepted change emits shown()
 * for the view, then runs the Change callback, or the Scroll callback while dragging.
 */
#include "geometry/ScrollBarModel.h"

#include "common/AppError.h"
#include "common/Numbers.h"

namespace jvane {

ScrollBarModel::ScrollBarModel(const QString &name, int min, int max, int smallChange, int largeChange,
                               QObject *parent)
    : QObject(parent),
      name_(name),
      min_(toInt16(double(min))),
      max_(toInt16(double(max))),
      value_(qMin(min_, max_) <= 0 && qMax(min_, max_) >= 0 ? 0 : min_),
      smallChange_(smallChange),
      largeChange_(largeChange)
{
    setObjectName(name);
}

bool ScrollBarModel::contains(double value) const
{
    return value >= lowEnd() && value <= highEnd();
}

qint16 ScrollBarModel::checked(double value) const
{
    const qint16 v = toInt16(value);
    if (!contains(v))
        throw AppError(InvalidPropertyValue, QStringLiteral("Invalid property value"), name_);
    return v;
}

void ScrollBarModel::setMin(double min)
{
    setRange(min, max_);
}

void ScrollBarModel::setMax(double max)
{
    setRange(min_, max);
}

void ScrollBarModel::setRange(double min, double max)
{
    // Both ends are converted before either is stored, so a second end that fails leaves the old
    // range untouched.
    const qint16 newMin = toInt16(min);
    const qint16 newMax = toInt16(max);
    min_ = newMin;
    max_ = newMax;
    value_ = qBound(lowEnd(), value_, highEnd());
    Q_EMIT shown();
}

void ScrollBarModel::setValue(double value)
{
    const qint16 v = checked(value);
    if (v == value_)
        return;
    value_ = v;
    Q_EMIT shown();
    runChange();
}

void ScrollBarModel::runChange()
{
    if (change_)
        change_();
}

void ScrollBarModel::moveBy(int delta, bool towardMax)
{
    // On a reversed bar (Min 100, Max -100), moving toward Max lowers Value: from 0, an arrow
    // gives -1.
    const int direction = (max_ >= min_) == towardMax ? 1 : -1;
    // Clamped first, so a move past the end stops there instead of raising in setValue.
    const int target = qBound(int(lowEnd()), value_ + direction * delta, int(highEnd()));
    setValue(target);
}

void ScrollBarModel::arrow(bool towardMax)
{
    moveBy(smallChange_, towardMax);
}

void ScrollBarModel::page(bool towardMax)
{
    moveBy(largeChange_, towardMax);
}

void ScrollBarModel::beginDrag()
{
    dragging_ = true;
    dragStart_ = value_;
}

void ScrollBarModel::dragTo(int value)
{
    // Checked before beginDrag, so a position out of range neither starts a drag nor moves the
    // thumb.
    const qint16 v = checked(value);
    if (!dragging_)
        beginDrag();
    if (v == value_)
        return;
    value_ = v;
    Q_EMIT shown();
    if (scroll_)
        scroll_();
}

void ScrollBarModel::endDrag()
{
    if (!dragging_)
        return;
    dragging_ = false;
    if (value_ != dragStart_)
        runChange();
}

} // namespace jvane
