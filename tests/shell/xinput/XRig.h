#pragma once

// The panel of the real-X test: one main window on the test's own X server, on the real clock,
// against a fake converter behind an in-memory port, and what the operator's hands do to it.

#include "XDisplay.h"

#include "common/Clock.h"
#include "link/DeviceLink.h"
#include "link/StatusTimer.h"
#include "shell/frmJVaneLux.h"
#include "support/PanelFakes.h"

#include <QMetaType>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace jvane::test {

// The test's X server, started by main().
extern XServer *server;

// How late the converter answers the status query of a check.
constexpr int SlowStatusMs = 1500;
// The input aspect every column starts from (1.33333).
constexpr int AspectStart = 133333;

struct XRig {
    TempDataDir data;
    RealClock clock;
    ScriptedDialogs dialogs;
    TestTerminator terminator;
    FakeConverter converter;
    FakeCommPort port{&converter};
    std::vector<PageSource *> pageSources;
    std::unique_ptr<frmJVaneLux> w;

    // `beforeLoad` runs on the fresh data folder before the window loads (a stored state).
    explicit XRig(const std::function<void(XRig &)> &beforeLoad = {});

    template <typename T> T *child(const char *name) const { return w->findChild<T *>(QLatin1String(name)); }
    QPoint on(QWidget *control) const { return control->mapToGlobal(control->rect().center()); }
    // A spot of the window where a click or a pointer at rest does nothing.
    QPoint away() const { return w->mapToGlobal(QPoint(w->width() - 4, w->height() - 4)); }
    StatusTimer &status() const { return w->link().statusTimer(); }
    void setStatusChecks(bool on)
    {
        if (status().statusOn() != on)
            status().cmdTimer7OnOff_Click();
    }
};

// The window every test function drives, made by initTestCase.
extern XRig *rig;

using Script = std::function<void(XHands &)>;

struct Outcome {
    QStringList wire;
    QString box;
    int page = -1;
    // How much of the wire had gone out when the script said so (mark()), and the page shown
    // then; -1 if it did not.
    qsizetype marked = -1;
    int markedPage = -1;
};

// How the converter and the panel stand while the operator's hands act.
struct Conditions {
    // The hands begin once a status check waits for a late answer.
    bool insideACheck = false;
    // How late the converter answers every line but the status query (0: at once).
    int lateAnswersMs = 0;
    // The status the check reads (empty: what the converter holds).
    QString statusAnswer;
};

// Says, from the hands' thread, that what was done so far has come to its end: the wire sent
// up to here is noted. Give it a moment before the next action.
void mark();

// Runs `script` with the operator's hands under the given conditions; returns what the
// converter received meanwhile (status queries left out) and what the window shows.
Outcome perform(const Script &script, const Conditions &c);
Outcome perform(const Script &script, bool insideACheck, const QString &statusAnswer = {});

// One thing the operator does: a click on a control, the control's key (Alt+letter), or Space on
// a control that has the focus.
struct Action {
    enum Kind { Click, AltKey, Space } kind = Click;
    QString control;
    const char *key = nullptr;
};

QWidget *controlNamed(const QString &name);

// Shows the page, and the tab of it, that holds the control.
void showPageOf(QWidget *control);

// Waits until no operation holds the window any more (or `seconds` have passed).
void untilTheWindowIsFree(double seconds);

// The hook stays no longer than the state it reads.
struct HookInstalled {
    FakeConverter &converter;
    ~HookInstalled() { converter.setHook({}); }
};

// The observer stays no longer than the state it writes to.
struct ObserverInstalled {
    FakeConverter &converter;
    ~ObserverInstalled() { converter.setObserver({}); }
};

} // namespace jvane::test

Q_DECLARE_METATYPE(jvane::test::Conditions)
