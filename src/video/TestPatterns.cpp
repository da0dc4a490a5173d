#include "video/TestPatterns.h"

#include "common/Guarded.h"
#include "common/WindowBusy.h"
#include "link/StatusTimer.h"
#include "video/ActionControls.h"
#include "video/VideoFormat.h"

#include <array>
#include <utility>

namespace jvane {

namespace {

struct Pattern {
    const char *name;
    const char *command;
};

// The bar patterns are blocks whose prefix the converter takes in either spelling.
constexpr std::array<Pattern, 10> Patterns{{
    {"100% Color Bars", "DO/{pat.a=0;pat.pattern=0;}!"},
    {"75% Color Bars", "Do/{pat.a=1;pat.pattern=0;}!"},
    {"Gray Bars", "DO/{pat.a=2;pat.pattern=0;}!"},
    {"Black", "Do/{pat.a=3;pat.pattern=0;}!"},
    {"Cross hairs", "pat.pattern=2;"},
    {"Color ramp", "pat.pattern=3;"},
    {"H+V sweeps", "pat.pattern=4;"},
    {"3/2 color flash", "pat.pattern=5;"},
    {"Slow V scroll", "pat.pattern=6;"},
    {"Test Pattern", "pat.pattern=1;"},
}};

const QString FirstPattern = QStringLiteral("100% Color Bars");

} // namespace

QStringList TestPatterns::patternNames()
{
    QStringList names;
    for (const Pattern &p : Patterns)
        names += QString::fromLatin1(p.name);
    return names;
}

QString TestPatterns::patternCommand(const QString &name)
{
    for (const Pattern &p : Patterns) {
        if (name == QLatin1String(p.name))
            return QString::fromLatin1(p.command);
    }
    return {};
}

void TestPatterns::cmdPattern_Click()
{
    guarded([&] { s_.state.TestPatternOn == 0 ? switchOn() : switchOff(); },
            [this](const AppError &e) { s_.report(e); });
}

void TestPatterns::SetPatternControls(int state)
{
    if (state != 0 && state != 1)
        return;
    const bool enabled = state == 0;
    // The page buttons and the other subsystems' frames follow the lock; cmdFreeze and
    // cmdReset(1) are these actions' own.
    c_.patternLock.setLocked(!enabled);
    c_.cmdFreeze.enabled = enabled;
    c_.cmdResetTools.enabled = enabled;
    c_.changed();
}

void TestPatterns::showOff()
{
    s_.state.StatusCheckBusy = false;
    s_.state.TestPatternOn = 0;
    c_.cmdPattern.color = s_.state.colors.ControlColor;
    c_.patternListEnabled = false;
    c_.patternText.clear();
    c_.changed();
}

void TestPatterns::switchOn()
{
    WindowBusy::Hold busy(s_.window);
    PanelState &st = s_.state;
    st.StatusCheckBusy = true;
    st.TestPatternOn = 1;
    c_.cmdPattern.color = st.colors.ControlSelectedColor;
    c_.patternListEnabled = true;
    // Set by the program: the list raises no choice of its own, so no bar command goes out
    // until the operator picks an entry.
    c_.patternText = FirstPattern;
    c_.changed();
    bool stoppedPolling = false;
    try {
        // The Main page's input read-out names the patterns until the push restores it.
        readoutBefore_ = s_.video.controls().lblVidIn;
        setInputReadout(QStringLiteral("Internal Patterns"));
        s_.sendNoWait(QStringLiteral("pat.enable=1;"), 5.0);
        if (s_.status.statusOn() && st.ControlMode == 0) {
            s_.status.cmdTimer7OnOff_Click();
            stoppedPolling = true;
        }
        SetPatternControls(1);
    } catch (const AppError &) {
        // Never leave the panel showing patterns the converter may not have: back to off,
        // the controls free, the poll as it was.
        showOff();
        SetPatternControls(0);
        setInputReadout(readoutBefore_);
        if (stoppedPolling && !s_.status.statusOn())
            guarded([&] { s_.status.cmdTimer7OnOff_Click(); }, {});
        guarded([&] { s_.send(QStringLiteral("pat.enable=0;"), 0.1, 1); }, {});
        throw;
    }
}

void TestPatterns::switchOff()
{
    WindowBusy::Hold busy(s_.window);
    showOff();
    // Whatever fails on the way, polling comes back and the controls are freed.
    struct Restore {
        TestPatterns &t;
        bool pushed = false;
        ~Restore()
        {
            // Without the push nothing else takes "Internal Patterns" off the Main page.
            if (!pushed)
                t.setInputReadout(t.readoutBefore_);
            if (!t.s_.status.statusOn() && t.s_.state.ControlMode == 0)
                guarded([&] { t.s_.status.cmdTimer7OnOff_Click(); }, {});
            t.SetPatternControls(0);
        }
    } restore{*this};
    s_.send(QStringLiteral("pat.enable=0;"), 0.1, 1);
    restore.pushed = true;
    s_.video.push().cmdInitialize_Click();
}

void TestPatterns::setInputReadout(const QString &text)
{
    VideoControls &readouts = s_.video.controls();
    readouts.lblVidIn = text;
    readouts.changed();
}

void TestPatterns::cmbPattern_Click(const QString &text)
{
    guarded(
        [&] {
            WindowBusy::Hold busy(s_.window);
            c_.patternText = text;
            const QString command = patternCommand(text);
            if (command.isEmpty())
                return;
            s_.sendNoWait(command, text == QLatin1String("Test Pattern") ? 20.0 : 10.0);
        },
        [this](const AppError &e) { s_.report(e); });
}

} // namespace jvane
