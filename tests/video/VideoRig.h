#pragma once

// The video settings wired to the fakes: the real command link over an in-memory port with a
// converter behind it, virtual time, scripted boxes, and recording neighbours for the window
// lock, the geometry routines and the standard pages. Every exchange is recorded with its delay,
// await and check, and every neighbour's call lands in one event list, in order.

#include "common/WindowBusy.h"
#include "link/LinkRig.h"
#include "video/VideoSettings.h"

#include <QStringList>

#include <functional>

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
            rig_.sent += Sent{command, delay, awaitReplies, check};
            rig_.busyAtSend += rig_.busy.isBusy();
            rig_.events += command;
            return real_.exchange(command, delay, awaitReplies, check);
        }
        VideoRig &rig_;
        ConverterLine &real_;
    };

    struct Geometry : GeometryServices {
        explicit Geometry(VideoRig &rig) : rig_(rig) {}
        void note(const QString &what)
        {
            rig_.events += what + (rig_.state.BatchUpdate ? "/batch" : "");
            if (onCall)
                onCall(what);
        }
        void ApplyHZoom() override { note("ApplyHZoom"); }
        void ApplyVZoom() override { note("ApplyVZoom"); }
        void ClampPans() override { note("ClampPans"); }
        void ApplyStoredPans() override { note("ApplyStoredPans"); }
        void TogglePanSide() override { note("TogglePanSide"); }
        void ResetOutputWindow() override { note("ResetOutputWindow"); }
        void SetupMattes() override { note("SetupMattes"); }
        void setHScroll2(int value) override { note(QStringLiteral("HScroll2=%1").arg(value)); }
        void setVScroll2(int value) override { note(QStringLiteral("VScroll2=%1").arg(value)); }
        void setTimer1Enabled(bool enabled) override { rig_.timer1 = enabled; }
        VideoRig &rig_;
        // Runs at every call, after it is noted: a test makes a routine fail here.
        std::function<void(const QString &)> onCall;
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
    }

    VideoServices services() { return VideoServices{state, line, busy, dialogs, errors, geometry, standards}; }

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
    bool timer1 = false;
    // The window as the operator sees it: disabled with the busy pointer while any hold lives.
    WindowBusy busy{[this](bool b) { window.setMainWindowEnabled(!b); }};
    Line line{*this};
    Geometry geometry{*this};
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
