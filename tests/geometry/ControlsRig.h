#pragma once

// The geometry's controls (step buttons, Timer1, arrows, fit mode, direct bars) on top of the
// geometry rig: the fit-mode table filled, the mattes fitted to the 1920 x 1080 output, and the
// mouse button held unless a test lets it go.

#include "common/VariantTable.h"
#include "geometry/GeometryControls.h"
#include "geometry/GeometryRig.h"
#include "tables/FitModeTables.h"

#include <QTimer>

namespace jvane::test {

// A control standing in for a slider of the video pages: records each value it is given and
// runs what the test asks of its Change handling.
struct FakeSlider : StepControl {
    FakeSlider(qint32 min, qint32 max, qint32 value) : min_(min), max_(max), value_(value) {}
    qint32 Value() const override { return value_; }
    qint32 Min() const override { return min_; }
    qint32 Max() const override { return max_; }
    void setValue(qint32 value) override
    {
        if (value == value_)
            return;
        value_ = value;
        values += value;
        if (onChange)
            onChange(value);
    }
    qint32 min_;
    qint32 max_;
    qint32 value_;
    QList<qint32> values;
    std::function<void(qint32)> onChange;
};

struct ControlsRig : GeometryRig {
    ControlsRig()
    {
        FillConvTypeTable(convTypeTable);
        controls.repeat().setButtonsHeld([this] { return buttonHeld; });
        state.RepeatCode = 99; // as after the window's load
        state.BatchUpdate = 1;
        geometry.SetupMattes();
        state.BatchUpdate = 0;
        forget();
    }

    // Lets `seconds` of virtual time pass (the repeat ticks every 0.2 s).
    void hold(double seconds) { clock.advance(seconds); }
    bool repeating() { return controls.repeat().repeating(); }

    // Runs `action` once, while the next exchange waits for the converter.
    void duringNextExchange(std::function<void()> action)
    {
        converter.setObserver([this, action](const QByteArray &) {
            QTimer::singleShot(0, action);
            // Last: this destroys the lambda that is running.
            converter.setObserver({});
        });
    }

    VariantTable convTypeTable;
    GeometryControls controls{geometry, convTypeTable};
    bool buttonHeld = true;
};

} // namespace jvane::test
