#pragma once

#include "video/AspectControl.h"
#include "video/Filters.h"
#include "video/RgbInput.h"

#include <QObject>
#include <QStringList>

namespace jvane {

// The video settings that are one control each: the two filter axes, the two aspect sliders and
// the RGB input panel, with the operations the push, the fit-mode change, the matte reset, the
// standard pages, the converter reset and the repeat engine call.
class VideoSettings : public QObject {
    Q_OBJECT
public:
    explicit VideoSettings(const VideoServices &services, QObject *parent = nullptr);
    ~VideoSettings() override;

    FilterAxis &vFilter() { return vFilter_; }
    FilterAxis &hFilter() { return hFilter_; }
    AspectControl &inAspect() { return inAspect_; }
    AspectControl &outAspect() { return outAspect_; }
    RgbInput &rgb() { return rgb_; }

    // Bring HSInAspect / HSOutAspect to an aspect (the caller's batch decides whether
    // "in.aspect=" / "out.aspect=" go out). Errors go to the caller.
    void bringInAspect(double aspect) { inAspect_.bringTo(aspect); }
    void bringOutAspect(double aspect) { outAspect_.bringTo(aspect); }

    // The push's filter step: both axes' type handlers with the mirror's values.
    void applyFilters();

    // The stored values no control can show, mended to their defaults; one line per change, for
    // the caller to report in one box.
    QStringList mendStored();

    void ResetRGBrate() { rgb_.ResetRGBrate(); }
    void cmdRGBIn_Do() { rgb_.cmdRGBIn_Do(); }
    void cmdAutoConvert_Click() { rgb_.cmdAutoConvert_Click(); }

    // A colour scheme change: every button of these controls in its new colour.
    void paint();

private:
    VideoServices services_;
    FilterAxis vFilter_;
    FilterAxis hFilter_;
    AspectControl inAspect_;
    AspectControl outAspect_;
    RgbInput rgb_;
};

} // namespace jvane
