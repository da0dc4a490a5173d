#include "video/VideoSettings.h"

#include "common/Guarded.h"
#include "geometry/GeometryContext.h"
#include "geometry/GeometryControls.h"

namespace jvane {

VideoSettings::VideoSettings(const VideoServices &services, QObject *parent)
    : QObject(parent),
      services_(services),
      vFilter_(FilterAxis::Axis::Vertical, services),
      hFilter_(FilterAxis::Axis::Horizontal, services),
      inAspect_(AspectControl::Side::Input, services),
      outAspect_(AspectControl::Side::Output, services),
      rgb_(services, inAspect_, outAspect_)
{
    // The repeat's input aspect codes step this slider (on the ticks of a repeat already running).
    services.geometryControls.setInputAspectSlider(&inAspect_.stepControl());
    // The fit-mode change and the matte reset bring the sliders to the aspects they loaded.
    connect(&services.geometry.display(), &GeometryDisplay::aspectsLoaded, this,
            [this](std::optional<AppError> *failure) {
                guarded(
                    [this] {
                        bringInAspect(services_.state.mirror.InAspect);
                        bringOutAspect(services_.state.mirror.OutAspect);
                    },
                    [failure](const AppError &e) { *failure = e; });
            });
}

VideoSettings::~VideoSettings()
{
    services_.geometryControls.setInputAspectSlider(nullptr);
}

void VideoSettings::applyFilters()
{
    vFilter_.runForPush();
    hFilter_.runForPush();
}

QStringList VideoSettings::mendStored()
{
    return vFilter_.mendStored() + hFilter_.mendStored() + inAspect_.mendStored() + outAspect_.mendStored()
           + rgb_.mendStored();
}

void VideoSettings::paint()
{
    vFilter_.paint();
    hFilter_.paint();
    rgb_.paint();
}

} // namespace jvane
