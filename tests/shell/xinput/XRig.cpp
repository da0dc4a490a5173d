/*
 * Builds the panel window on the test's X server and runs an operator's script against it. perform
 * runs the script on a thread of its own with its own XHands, while this thread turns the event
 * loop in 20 ms waits so the window keeps handling the input. A hook on the fake converter delays
 * its answers, and a flag set by mark() becomes a snapshot of the wire and page. main() must set
 * server, and initTestCase rig, before any of these run.
 */
#include "XRig.h"

#include "shell/TerminalPage.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <semaphore>
#include <thread>

namespace jvane::test {

// Read by every XRig and XHands here, so it must point at a started server first.
XServer *server = nullptr;
XRig *rig = nullptr;

XRig::XRig(const std::function<void(XRig &)> &beforeLoad)
{
    if (beforeLoad)
        beforeLoad(*this);
    port.setPortOpen(true);
    w = std::make_unique<frmJVaneLux>(ShellServices{clock, dialogs, terminator, port, nullptr, pageSources},
                                      PanelFakes::startupState());
    w->move(0, 0);
    w->Form_Load();
    w->show();
    // The window gets the keyboard before the activation wait, which would otherwise time out.
    XHands(server->display()).focus(w->winId());
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the window did not become active");
}

namespace {
// Set by the hands' thread: the wire is looked at before what follows is done.
std::atomic<bool> markWanted = false;
} // namespace

void mark()
{
    markWanted = true;
    // Leaves the main loop, polling every 20 ms, time to take the snapshot before the next action.
    XHands::pause(150);
}

Outcome perform(const Script &script, const Conditions &c)
{
    XRig &r = *rig;
    r.setStatusChecks(c.insideACheck);
    // Checks stop, late answers still due arrive, then received is cleared so the outcome holds
    // only this run.
    r.status().stop();
    QTest::qWait(300);
    r.converter.clearReceived();
    markWanted = false;

    // Holds the hands until a check waits for its late answer; outside a check it is released at
    // once.
    std::binary_semaphore go(0);
    std::atomic<bool> done = false;
    std::thread hands([&] {
        XHands h(server->display());
        go.acquire();
        if (h.ok())
            script(h);
        done = true;
    });

    // Late answers come from timers that end with this call.
    QObject late;
    // The check's first query is answered late, its second at once; both with the status the
    // row asks for.
    int queries = 0;
    const QString status = c.statusAnswer.isEmpty() ? r.converter.value(QStringLiteral("in.status")) : c.statusAnswer;
    const auto answerLate = [&](const QString &reply, int ms) {
        const QByteArray answer = reply.toLatin1() + "\r\n";
        QTimer::singleShot(ms, &late, [&r, answer] { r.port.inject(answer); });
    };
    const HookInstalled installed{r.converter};
    r.converter.setHook([&](const QString &line, QString &reply) {
        if (line == QLatin1String("in.status?")) {
            if (!c.insideACheck || queries >= 2)
                return false;
            reply = QStringLiteral("201;in.status=%1;").arg(status);
            // Second query: queries is 1, so the reply goes out now; the first (0) is sent
            // SlowStatusMs later and frees the hands.
            if (queries++ > 0)
                return true;
            answerLate(reply, SlowStatusMs);
            go.release();
        } else {
            if (c.lateAnswersMs <= 0)
                return false;
            answerLate(r.converter.ownReply(line), c.lateAnswersMs);
        }
        reply.clear();
        return true;
    });

    Outcome o;
    if (c.insideACheck)
        QTimer::singleShot(0, &r.status().Timer7(), [&r] { Q_EMIT r.status().Timer7().timeout(); });
    else
        go.release();
    const auto wireNow = [&r] {
        qsizetype lines = 0;
        for (const QString &line : r.converter.received())
            lines += line != QLatin1String("in.status?");
        return lines;
    };
    while (!done) {
        QTest::qWait(20);
        // exchange clears the flag so each mark() is taken once.
        if (markWanted.exchange(false)) {
            o.marked = wireNow();
            o.markedPage = r.w->CurrentPage();
        }
    }
    hands.join();
    // What the last input set going comes to an end.
    QTest::qWait(1200 + 2 * c.lateAnswersMs);
    r.setStatusChecks(false);

    for (const QString &line : r.converter.received())
        if (line != QLatin1String("in.status?"))
            o.wire += line;
    o.box = r.w->terminal()->txt1()->text();
    o.page = r.w->CurrentPage();
    return o;
}

Outcome perform(const Script &script, bool insideACheck, const QString &statusAnswer)
{
    return perform(script, Conditions{insideACheck, 0, statusAnswer});
}

QWidget *controlNamed(const QString &name)
{
    return rig->w->findChild<QWidget *>(name);
}

// Shows the page, and the tab of it, that holds the control.
void showPageOf(QWidget *control)
{
    for (int page = 0; page < frmJVaneLux::PageCount; ++page) {
        if (rig->w->pic(page) && rig->w->pic(page)->isAncestorOf(control) && rig->w->CurrentPage() != page)
            rig->w->cmdMain_Click(page);
    }
    for (QWidget *w = control; w && w->parentWidget(); w = w->parentWidget()) {
        // A tab widget keeps its pages in an inner stack, so a page's tab widget is its
        // grandparent.
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()); tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

// Waits until no operation holds the window any more (or `seconds` have passed).
void untilTheWindowIsFree(double seconds)
{
    QElapsedTimer waited;
    waited.start();
    while (rig->w->windowBusy().isBusy() && waited.elapsed() < qint64(seconds * 1000))
        QTest::qWait(50);
    // Reached also when the wait times out; nothing fails here.
    QTest::qWait(300);
}

} // namespace jvane::test
