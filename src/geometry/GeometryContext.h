#pragma once

#include "common/PanelState.h"
#include "geometry/GeometryHost.h"
#include "geometry/GeometryState.h"

#include <QObject>

namespace jvane {

// What the geometry pages show, with a signal per page group so the views redraw.
class GeometryDisplay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    PanDisplay pan;
    ZoomDisplay zoom;
    MatteDisplay matte;

Q_SIGNALS:
    void panChanged();
    void zoomChanged();
    void matteChanged();
};

namespace geometry {

// What the parts of the geometry share.
struct Context {
    Context(PanelState &s, GeometryHost &h) : state(s), host(h) {}
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    // Puts the line into CommandText and exchanges it with the converter (reply not judged).
    void send(const QString &line, double delay, int awaitReplies)
    {
        state.CommandText = line;
        host.SendCommand(delay, awaitReplies);
    }

    PanelState &state;
    GeometryHost &host;
    GeometryState geo;
    GeometryDisplay display;
};

} // namespace geometry
} // namespace jvane
