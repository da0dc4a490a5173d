#pragma once

// The geometry over a real command link wired to the fakes: every exchange is recorded with
// its delay and reply wait as the host hands it to the link, and reaches the fake converter.

#include "common/WindowBusy.h"
#include "geometry/Geometry.h"
#include "link/LinkRig.h"
#include "link/NetworkHost.h"
#include "link/PanelContext.h"

#include <QList>
#include <QString>
#include <QTest>

namespace jvane::test {

struct Exchange {
    QString line;
    double delay;
    int await;
    friend bool operator==(const Exchange &, const Exchange &) = default;
};

inline char *toString(const Exchange &e)
{
    return qstrdup(QStringLiteral("%1 (%2 s, await %3)").arg(e.line).arg(e.delay).arg(e.await).toUtf8().constData());
}

// The main window as the geometry sees it: the line (recorded), the window lock and pointer,
// the error box, the page buttons (untouched by the geometry).
class RecordingGeometryHost : public ErrorReporter, public PageSwitch, public ConverterLine {
public:
    RecordingGeometryHost(PanelState &state, DeviceLink &link, CommPort &port)
        : state_(state), link_(link), port_(port)
    {
    }

    ExchangeResult exchange(const QString &command, double delay, int awaitReplies, int check) override
    {
        exchanges += Exchange{command, delay, awaitReplies};
        return link_.line().exchange(command, delay, awaitReplies, check);
    }
    bool portOpen() const { return port_.portOpen(); }
    WindowBusy &windowBusy() { return busy; }
    void cmdMain_Click(int) override { QFAIL("the geometry switches no page"); }
    // Records only: the window and pointer must come back through the operations' own scopes.
    void HandleError(const AppError &error) override { errors += error; }

    QStringList lines() const
    {
        QStringList out;
        for (const Exchange &e : exchanges)
            out += e.line;
        return out;
    }

    WindowBusy busy{WindowBusy::Window{[this](bool locked) { windowEnabled = !locked; },
                                       [this](bool on) { pointerBusy = on; }, {},
                                       [this] { return pointerBusy; }}};
    QList<Exchange> exchanges;
    QList<AppError> errors;
    bool windowEnabled = true;
    bool pointerBusy = false;
    // How often the geometry asked the aspect sliders to follow the mirror (GeometryRig counts).
    int aspectSyncs = 0;

private:
    PanelState &state_;
    DeviceLink &link_;
    CommPort &port_;
};

// A link rig with the geometry on top: input 720 x 486 (525-NTSC), output 1920 x 1080
// (1080i-60), the pan side set up for the input as after start-up.
struct GeometryRig : LinkRig {
    GeometryRig()
    {
        state.mirror.InFormat = QStringLiteral("0");
        state.mirror.OutFormat = QStringLiteral("10");
        setRaster(720, 486, 1920, 1080);
        state.mirror.OutWinWidth = 1920;
        state.mirror.OutWinHeight = 1080;
        state.PanSide = QStringLiteral("in");
        QObject::connect(&geometry.display(), &GeometryDisplay::aspectsLoaded,
                         [this](std::optional<AppError> *) { ++host.aspectSyncs; });
        state.BatchUpdate = 1;
        // As the push leaves it: the input side in use, its limits on the bars.
        geometry.TogglePanSide();
        geometry.TogglePanSide();
        state.BatchUpdate = 0;
        forget();
    }

    void setRaster(double inW, double inH, double outW, double outH)
    {
        state.raster.InWidth = inW;
        state.raster.InHeight = inH;
        state.raster.OutWidth = outW;
        state.raster.OutHeight = outH;
    }

    // What went out so far is of no interest to the test.
    void forget()
    {
        host.exchanges.clear();
        converter.clearReceived();
        port.clearWrites();
    }

    RecordingGeometryHost host{state, link, port};
    PanelContext context{state, clock, dialogs, host, host.busy, host, host};
    Geometry geometry{context, [this] { return host.portOpen(); }};
};

} // namespace jvane::test
