#pragma once

#include "common/AppError.h"
#include "geometry/StepRules.h"
#include "video/VideoServices.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <array>

namespace jvane {

// The successive slider values one press of a fine-step button gives: the step S while it fits
// before the limit, then each smaller step S/10 .. 10 that fits in the distance left, last a
// step of 1 when less than 10 is left. Empty at the limit.
QList<int> aspectStepValues(int value, int step, bool up, int min, int max);

// One side of the "Aspect Ratio" tab: the slider (HSInAspect, value = aspect x 100000), its
// read-out, the four presets and the ten fine-step buttons. The twins differ in their names,
// their command and the repeat codes of their steps; the names below are the input ones.
class AspectControl : public QObject {
    Q_OBJECT
public:
    enum class Side { Input, Output };

    static constexpr int Min = 0;
    static constexpr int Max = 300000;
    static constexpr double Scale = 100000;
    static constexpr int PresetCount = 4;
    static constexpr std::array<int, PresetCount> PresetValues = {100000, 133333, 177778, 235000};
    static constexpr int FirstStep = 1;
    static constexpr int LastStep = 10;
    // The aspect put in place of one no slider position can show.
    static constexpr double DefaultAspect = 1.333;

    AspectControl(Side side, const VideoServices &services, QObject *parent = nullptr);

    Side side() const { return side_; }
    static QString presetCaption(int index);   // "1.00", "1.33", "1.78", "2.35"
    static QString stepCaption(int index);     // "+.00001" .. "+.1", "-.00001" .. "-.1"
    static int stepSize(int index);            // 1, 10, 100, 1000, 10000
    static bool stepUp(int index);
    // RepeatCode of a held step button: 50 + index on the input side, 60 + index on the output.
    int repeatCode(int index) const;

    int value() const { return value_; }
    QString readout() const { return readout_; }   // lblInAspect

    // The slider's Value as code or a click sets it: the Change handler runs when it changes.
    // A value outside Min..Max raises the invalid-value error and changes nothing.
    void setValue(int value);
    // As setValue, but the Change handling's error reaches the caller instead of its own box: a
    // step cascade or a held step stops at the first one.
    void stepTo(int value);
    // The thumb dragged to a position (Scroll), and the drag's end (Change when it moved).
    void scrollTo(int position);
    void endScroll();
    // The operator moved the slider without dragging (a click on its track, a key): as setValue,
    // with errors ending in the error box.
    void operatorSetValue(int value);

    // Handlers; each traps its own errors with the common error box.
    void HSInAspect_Change();
    void HSInAspect_Scroll();
    void ARIPreset_Click(int index);
    void ARI_MouseDown(int index);
    void ARI_MouseUp(int index);

    // One press's step cascade of ARI(index).
    void applyStep(int index);

    // Brings the slider to an aspect: the Change handler runs directly when the slider already
    // holds it, otherwise the slider is set (rounded, halves to even), which runs it. An aspect
    // no slider position can show is replaced by 1.333 and reported. Raises what the handler
    // of the caller has to handle.
    void bringTo(double aspect);

    // Whether a slider position can show the aspect (0 to 3 once rounded to the slider's unit).
    static bool showable(double aspect);
    // The mirror's aspect of this side, when no slider position can show it, becomes 1.333;
    // returns the line that says so (empty when nothing changed).
    QStringList mendStored();

    // The common error box, for the views' own slots.
    void onError(const AppError &e);

    // The slider as the repeat Timer1 moves it on the input codes 51 to 60: each step sets it
    // (stepTo), so the tick's first error reaches the repeat engine, which shows it and stops.
    StepControl &stepControl() { return stepper_; }

Q_SIGNALS:
    void displayChanged();

private:
    // Min..Max checked; whether the value is new (and now held).
    bool takeValue(int value);
    void change();
    QString mendedLine(double aspect) const;
    void showValue();
    double &aspect() const;
    QString name() const;

    struct Stepper final : StepControl {
        explicit Stepper(AspectControl &slider) : slider_(slider) {}
        qint32 Value() const override { return slider_.value(); }
        qint32 Min() const override { return AspectControl::Min; }
        qint32 Max() const override { return AspectControl::Max; }
        void setValue(qint32 value) override { slider_.stepTo(value); }
        AspectControl &slider_;
    };

    Side side_;
    VideoServices services_;
    Stepper stepper_{*this};
    int value_ = 0;
    int dragStart_ = 0;
    bool dragging_ = false;
    QString readout_;
};

} // namespace jvane
