/*
 * Wires the geometry's operator controls over one shared context. Members are built in declaration
 * order, so repeat_ exists before the step buttons and zoom step that take it, and recentring_
 * exists before the arrows.
 */
#include "geometry/GeometryControls.h"

#include "geometry/Geometry.h"

namespace jvane {

GeometryControls::GeometryControls(Geometry &geometry, const VariantTable &convTypeTable)
    : repeat_(geometry.state(), geometry.context().clock, geometry.context().errors),
      zoomStep_(geometry.state(), geometry.context().errors, repeat_),
      panSteps_(geometry.context(), geometry.pans(), repeat_),
      matteSteps_(geometry.context(), geometry.mattes(), repeat_),
      recentring_(geometry.context(), geometry.pans()),
      arrows_(geometry.context(), geometry.zoom(), recentring_, zoomStep_),
      fitMode_(geometry, convTypeTable),
      directBars_(geometry.context())
{
    // Hands the repeat engine the same Operations object that the context's report path uses.
    repeat_.setOperations(&geometry.context().operations);
}

} // namespace jvane
