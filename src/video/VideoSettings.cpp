#include "video/VideoSettings.h"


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
