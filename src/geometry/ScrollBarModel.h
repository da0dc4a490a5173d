#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace jvane {

// A scroll bar as the panel's handlers expect it to behave, free of widgets:
// - Min and Max are 16-bit and Min may be the larger one (the pan bars run from +W at the left
//   end to -W at the right end); the operator's arrows and page clicks move toward Max or Min.
// - Value is a 16-bit Integer: a number is rounded half to even, beyond 16 bits it raises the
//   overflow error (6), outside Min..Max the invalid-property-value error (380). Nothing changes
//   when it raises.
// - Setting Value runs the Change handler only when the value really changes; runChange() runs
//   it for a value the bar already holds.
// - While the operator drags the thumb the Scroll handler runs for each new position and the
//   Change handler once, when the thumb is let go on another value than it was taken from.
// - Changing the range never runs a handler: a value the new range leaves outside is clamped
//   silently.
// A view (ScrollBarView) shows the bar and hands the operator's actions back here.
class ScrollBarModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 InvalidPropertyValue = 380;

    ScrollBarModel(const QString &name, int min, int max, int smallChange = 1, int largeChange = 1,
                   QObject *parent = nullptr);

    const QString &name() const { return name_; }

    qint16 Min() const { return min_; }
    qint16 Max() const { return max_; }
    qint16 Value() const { return value_; }
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }

    // Each end converted to a 16-bit Integer first (overflow error); both or none change.
    void setMin(double min);
    void setMax(double max);
    void setRange(double min, double max);

    void setValue(double value);
    // The Change handler, run for the value the bar holds.
    void runChange();

    void setChangeHandler(std::function<void()> handler) { change_ = std::move(handler); }
    void setScrollHandler(std::function<void()> handler) { scroll_ = std::move(handler); }

    // The operator's actions. `towardMax` chooses the direction; the move stops at the end.
    void arrow(bool towardMax);
    void page(bool towardMax);
    void beginDrag();
    void dragTo(int value);
    void endDrag();
    bool dragging() const { return dragging_; }

    // The lower and the upper of the two ends.
    qint16 lowEnd() const { return qMin(min_, max_); }
    qint16 highEnd() const { return qMax(min_, max_); }
    bool contains(double value) const;

Q_SIGNALS:
    // Value or range changed: the view shows the bar again.
    void shown();

private:
    qint16 checked(double value) const;
    void moveBy(int delta, bool towardMax);

    QString name_;
    qint16 min_;
    qint16 max_;
    qint16 value_;
    int smallChange_;
    int largeChange_;
    bool dragging_ = false;
    qint16 dragStart_ = 0;
    std::function<void()> change_;
    std::function<void()> scroll_;
};

} // namespace jvane
