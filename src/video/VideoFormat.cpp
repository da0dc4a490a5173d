/*
 * Wires the video parts together and repaints them. Each part gets a FormatServices bundle made
 * from the shared context, geometry, tables and controls, together with this facade's own standard
 * routines; paint() recolours the controls first and then the settings.
 */
#include "video/VideoFormat.h"

namespace jvane {

VideoServices VideoFormat::settingsServices(StandardRoutines &standards)
{
    return VideoServices{context_, geometry_, geometryControls_, standards};
}

FormatServices VideoFormat::formatServices()
{
    // The standard routines are this facade's own.
    return FormatServices{settingsServices(standards_), settings_, tables_, controls_};
}

VideoFormat::VideoFormat(const PanelContext &context, PictureGeometry &geometry, GeometryControls &geometryControls,
                         const BuiltInTables &tables)
    : context_(context),
      geometry_(geometry),
      geometryControls_(geometryControls),
      tables_(tables),
      standards_(formatServices(), framing_, genlock_, [this] { push_.cmdInitialize_Click(); }),
      settings_(settingsServices(standards_)),
      genlock_(formatServices()),
      framing_(formatServices(), standards_, genlock_),
      push_(formatServices(), standards_, framing_, genlock_)
{
    // The first paint, so the buttons carry the scheme's colours before the first push draws them.
    controls_.paint(context_.state.colors);
}

void VideoFormat::paint()
{
    controls_.paint(context_.state.colors);
    settings_.paint();
}

} // namespace jvane
