#include "video/VideoFormat.h"

namespace jvane {

VideoServices VideoFormat::settingsServices(const Services &s, StandardRoutines &standards)
{
    return VideoServices{s.state, s.line, s.window, s.dialogs, s.errors, s.geometry, s.geometryControls, standards};
}

FormatServices VideoFormat::formatServices(const Services &s)
{
    return FormatServices{settingsServices(s, standards_), settings_, s.tables, s.pages, controls_};
}

VideoFormat::VideoFormat(const Services &services)
    : state_(services.state),
      standards_(formatServices(services), framing_, genlock_, [this] { push_.cmdInitialize_Click(); }),
      settings_(settingsServices(services, standards_)),
      genlock_(formatServices(services)),
      framing_(formatServices(services), standards_, genlock_),
      push_(formatServices(services), standards_, framing_, genlock_)
{
    controls_.paint(state_.colors);
}

void VideoFormat::paint()
{
    controls_.paint(state_.colors);
    settings_.paint();
}

} // namespace jvane
