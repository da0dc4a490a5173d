#pragma once

#include "common/Guarded.h"
#include "common/PanelState.h"
#include "common/WindowBusy.h"
#include "common/ErrorReporter.h"
#include "geometry/GeometryState.h"
#include "geometry/Scopes.h"
#include "link/ConverterLine.h"
#include "link/PanelContext.h"

#include <QObject>

#include <functional>
#include <optional>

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
    // The fit-mode change and the matte reset have put InAspect and OutAspect in the mirror:
    // the aspect sliders follow, their Change handling running even when they already hold the
    // value. A receiver puts its error into `failure` (connected directly), which the geometry
    // raises on its own error path, so no exception crosses the signal.
    void aspectsLoaded(std::optional<AppError> *failure);
};

namespace geometry {

// What the parts of the geometry share: the panel's context and the geometry's own state.
struct Context : PanelContext {
    // `portOpen`: whether the serial port is open (the pan bars send nothing while it is not).
    Context(const PanelContext &panel, std::function<bool()> portOpen)
        : PanelContext(panel), portOpen(std::move(portOpen))
    {
    }
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    // Exchanges the command with the converter; no geometry setting judges or reads the reply.
    void send(const QString &command, double delay, int awaitReplies)
    {
        Operations::Pause wait(operations);
        line.exchange(command, delay, awaitReplies, 0);
    }
    // The video pages' sliders run their own handlers, boxes and exchanges.
    void syncAspectSliders()
    {
        std::optional<AppError> failure;
        {
            Operations::Pause apart(operations);
            Q_EMIT display.aspectsLoaded(&failure);
        }
        if (failure)
            throw *failure;
    }

    // The error path of a bar handler (see Operations).
    void report(const AppError &error) { operations.report(errors, error); }

    // Runs what the operator started: an error anywhere in it, its bar handlers included, ends
    // it with one box.
    template <typename Body>
    bool operation(Body &&body)
    {
        return guarded(
            [&] {
                Operations::Scope scope(operations);
                std::forward<Body>(body)();
            },
            [this](const AppError &error) { errors.HandleError(error); });
    }

    std::function<bool()> portOpen;
    Operations operations;
    GeometryState geo;
    GeometryDisplay display;
};

} // namespace geometry
} // namespace jvane
