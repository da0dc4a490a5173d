#pragma once

// The video settings wired to the fakes: the real command link over an in-memory port with a
// converter behind it, virtual time, scripted boxes, the real picture geometry and its controls
// over the same link, and recording neighbours for the window lock and the standard pages.
// Every exchange, the geometry's among them, is recorded with its delay, await and check, and
// lands with every neighbour's call in one event list, in order.

#include "common/FlagScopes.h"
#include "common/VariantTable.h"
#include "common/WindowBusy.h"
#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "link/LinkRig.h"
#include "link/NetworkHost.h"
#include "link/PanelContext.h"
#include "tables/FitModeTables.h"
#include "video/VideoSettings.h"

#include <QStringList>
#include <QTest>

#include <functional>
#include <optional>

namespace jvane::test {

struct Sent {
    QString command;
    double delay;
    int await;
    int check;
    bool operator==(const Sent &) const = default;
};

inline char *toString(const Sent &s)
{
    return qstrdup(QStringLiteral("{%1, %2, %3, %4}")
                       .arg(s.command)
                       .arg(s.delay)
                       .arg(s.await)
                       .arg(s.check)
                       .toUtf8()
                       .constData());
}

struct VideoRig : LinkRig {
    struct Line : ConverterLine {
        explicit Line(VideoRig &rig) : rig_(rig), real_(rig.link.line()) {}
        ExchangeResult exchange(const QString &command, double delay, int awaitReplies, int check) override
        {
            // A test makes an exchange fail here, before anything of it is recorded or sent.
            if (onExchange)
                onExchange(command);
            rig_.sent += Sent{command, delay, awaitReplies, check};
            rig_.busyAtSend += rig_.busy.isBusy();
            rig_.events += command;
            // The push opens by asking the converter's configuration.
            if (command == QLatin1String("system.config?"))
                rig_.stateAtPush = rig_.state;
            return real_.exchange(command, delay, awaitReplies, check);
        }
        VideoRig &rig_;
        ConverterLine &real_;
        std::function<void(const QString &)> onExchange;
    };

    // The window lock as the geometry takes it: while the geometry holds its own, the window's
    // is held once, so both count as one lock.
    struct GeometryWindow : PageSwitch {
        explicit GeometryWindow(VideoRig &rig) : rig_(rig) {}
        void lockInput(bool locked)
        {
            if (!locked) {
                held_.reset();
                return;
            }
            // A test makes the geometry fail here, inside the routine that takes the window.
            if (onWindowBusy)
                onWindowBusy();
            if (!held_)
                held_.emplace(rig_.busy);
        }
        void cmdMain_Click(int) override { QFAIL("the geometry switches no page"); }
        VideoRig &rig_;
        std::function<void()> onWindowBusy;
        WindowBusy busy{WindowBusy::Window{[this](bool locked) { lockInput(locked); }, {}, {}, {}}};

    private:
        std::optional<WindowBusy::Hold> held_;
    };

    // The page buttons: the pages shown, in order.
    struct Pages : PageSwitch {
        void cmdMain_Click(int index) override { shown += index; }
        QList<int> shown;
    };

    struct Standards : StandardRoutines {
        explicit Standards(VideoRig &rig) : rig_(rig) {}
        void cmdVidIn_Do() override
        {
            rig_.events += QStringLiteral("cmdVidIn_Do");
            if (onVidIn)
                onVidIn();
        }
        void cmdVidOut_Do() override
        {
            rig_.events += QStringLiteral("cmdVidOut_Do");
            if (onVidOut)
                onVidOut();
        }
        VideoRig &rig_;
        std::function<void()> onVidIn;
        std::function<void()> onVidOut;
    };

    VideoRig()
    {
        state.DeviceModel = 1;
        // The geometry as the start-up push leaves it for 525-NTSC in and 1080i-60 out: the
        // input side in use with its limits on the bars, the mattes fitted, nothing sent.
        state.raster.InWidth = 720;
        state.raster.InHeight = 486;
        state.raster.OutWidth = 1920;
        state.raster.OutHeight = 1080;
        state.mirror.OutWinWidth = 1920;
        state.mirror.OutWinHeight = 1080;
        state.PanSide = QStringLiteral("in");
        state.RepeatCode = 99;
        FillConvTypeTable(convTypeTable);
        {
            BatchScope batch(state);
            geometry.ZoomToWire();
            geometry.TogglePanSide();
            geometry.TogglePanSide();
            geometry.SetupMattes();
        }
        takeSent();
    }

    VideoServices services()
    {
        return VideoServices{context, geometry, geometryControls, standards};
    }

    // What went out since the last call, and a fresh start for the next step.
    QList<Sent> takeSent()
    {
        QList<Sent> s = sent;
        sent.clear();
        busyAtSend.clear();
        events.clear();
        converter.clearReceived();
        return s;
    }

    QList<Sent> sent;
    QList<bool> busyAtSend;
    QStringList events;
    // The panel's values as the last push found them.
    PanelState stateAtPush;
    // The window as the operator sees it: disabled with the busy pointer while any hold lives.
    WindowBusy busy{[this](bool b) { window.setWindowEnabled(!b); }};
    Line line{*this};
    Pages pages;
    PanelContext context{state, clock, dialogs, errors, busy, pages, line};
    // The geometry's own exchanges, recorded in the same transcript (no failure hook).
    Line geometryLine{*this};
    GeometryWindow geometryWindow{*this};
    PanelContext geometryContext{state, clock, dialogs, errors, geometryWindow.busy, geometryWindow, geometryLine};
    jvane::Geometry geometry{geometryContext, [this] { return port.portOpen(); }};
    VariantTable convTypeTable;
    GeometryControls geometryControls{geometry, convTypeTable};
    Standards standards{*this};
    VideoSettings video{services()};
};

// The commands of a transcript, for comparing with what the converter received.
inline QStringList commandsOf(const QList<Sent> &sent)
{
    QStringList c;
    for (const Sent &s : sent)
        c += s.command;
    return c;
}

} // namespace jvane::test
