#pragma once

#include "common/AppError.h"
#include "video/VideoServices.h"

#include <QObject>

#include <array>

namespace jvane {

class AspectControl;

// The RGB panel of the Video IN page: the offsets of the sampled window (H in percent of the
// line's total less 2, V in lines) with their steppers, the sampling-rate buttons and Auto
// Convert, and the raster of an RGB input derived from the totals the converter measures.
class RgbInput : public QObject {
    Q_OBJECT
public:
    static constexpr int RateCount = 3;
    // The horizontal offset's one range for both steppers; the vertical one's.
    static constexpr int MaxHOffset = 50;
    static constexpr int MaxVOffset = 150;
    static constexpr int DefaultHOffset = 22;
    static constexpr int DefaultVOffset = 20;

    RgbInput(const VideoServices &services, AspectControl &inAspect, AspectControl &outAspect,
             QObject *parent = nullptr);

    // Whether a format text names RGB (20, as a number); the panel is shown only while the input
    // standard's does.
    static bool isRgbCode(const QString &formatText);

    // "High", "Med", "Low" for 0..2; the page shows them left to right as 2, 1, 0.
    static QString rateCaption(int index);
    // The block a rate button sends.
    static QString rateBlock(int index);

    // Shows "Med" as the rate in force; sends nothing.
    void ResetRGBrate();
    // Queries the input format and totals and derives the RGB input raster. Raises to the caller;
    // what it had to mend (stored offsets, a total that cannot be used) is noted for the box the
    // calling operation shows at its end.
    void cmdRGBIn_Do();
    // Handlers; each traps its own errors with the common error box.
    void cmdAutoConvert_Click();
    void cmdConvRate_Click(int index);
    void cmdRGBHM_Click();
    void cmdRGBHP_Click();
    void cmdRGBVM_Click();
    void cmdRGBVP_Click();

    // Offsets no stepper can reach (H outside 0..50, V outside 0..150) become 22 and 20; returns
    // one line per value changed.
    QStringList mendStored();

    QString txtRGBH() const { return txtRGBH_; }
    QString txtRGBV() const { return txtRGBV_; }
    int SelectedConvRate() const { return selectedRate_; }
    QString rateColor(int index) const;
    bool rateEnabled(int index) const;
    // Paints the rate buttons in the scheme's colours, the rate in force selected; before the
    // first ResetRGBrate (the push runs it) none is shown selected.
    void paint();

    // The common error box, for the views' own slots.
    void onError(const AppError &e);

Q_SIGNALS:
    void displayChanged();

private:
    enum class Stepper { HMinus, HPlus, VMinus, VPlus };
    void step(Stepper which);
    // One total asked with `query`; what the converter answered goes into `said` as a box names
    // it. An answer that came but cannot be used leaves the total last reported (`total`) in
    // force, named when there is one. True for a fresh answer the reply actions took.
    bool askTotal(const QString &query, double total, QString &said);
    void autoConvert();
    void convRate(int index);
    void showOffsets();

    VideoServices services_;
    AspectControl &inAspect_;
    AspectControl &outAspect_;
    int selectedRate_ = 0;
    // The last cmdRGBIn_Do had a total answered that could not be used.
    bool totalUnusable_ = false;
    bool rateShown_ = false;
    std::array<QString, RateCount> rateColors_;
    std::array<bool, RateCount> rateEnabled_{{true, true, true}};
    QString txtRGBH_;
    QString txtRGBV_;
};

} // namespace jvane
