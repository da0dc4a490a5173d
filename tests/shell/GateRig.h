#pragma once

// The main window on fakes with a network client on a private bus, and a record of what the
// converter was sent and what the operator's clicks reached, each noted with where it fell:
// before, during or after a piece of work the test watches.

#include "NetworkTestClient.h"
#include "ShellRig.h"
#include "support/PlatformInput.h"

#include "common/RandomSource.h"
#include "link/NetworkService.h"

#include <QDBusPendingCallWatcher>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace jvane::test {

// The random numbers the panel draws: always one half (the pause between busy deliveries is
// then a thousand passes); the first draw runs `onNext` first.
class DrawnHalf : public RandomSource {
public:
    double next() override
    {
        if (onNext)
            std::exchange(onNext, {})();
        return 0.5;
    }
    std::function<void()> onNext;
};

struct GateRig;

// Notes each press of the operator's as it reaches the window.
class WindowPresses : public QObject {
public:
    explicit WindowPresses(GateRig &rig) : rig_(rig) { qApp->installEventFilter(this); }
    ~WindowPresses() override { qApp->removeEventFilter(this); }
    WindowPresses(const WindowPresses &) = delete;
    WindowPresses &operator=(const WindowPresses &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GateRig &rig_;
};

struct GateRig : PanelRig {
    enum class Phase { Before, During, After };
    struct Seen {
        QString what;
        double at = 0;
        Phase phase = Phase::Before;
    };
    // A line the converter answers `seconds` late.
    struct Late {
        std::function<bool(const QString &)> matches;
        double seconds = 0;
        // Runs inside the wait for the answer.
        std::function<void()> meanwhile = {};
        // Runs as the line comes, before it is noted, and as its answer goes.
        std::function<void()> seenFirst = {};
        std::function<void()> answered = {};
    };

    DrawnHalf random;
    std::unique_ptr<WindowPresses> presses;
    std::unique_ptr<frmJVaneLux> w;
    std::unique_ptr<NetworkTestClient> client;
    QString panelConnection;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> calls;
    QList<Seen> seen;
    // Where the watched work stands: it has begun, and it has ended (or `endsWhen` says so).
    bool begun = false;
    bool ended = false;
    std::function<bool()> endsWhen;
    // The pass over the kept input has begun, and has handed the window a press.
    bool passBegins = false;
    bool passTookInput = false;
    Phase phase() const
    {
        if (!begun)
            return Phase::Before;
        return ended || (endsWhen && endsWhen()) ? Phase::After : Phase::During;
    }
    QList<Late> late;
    QObject lateAnswers;
    // The setting files the client recalls; a recall is noted "#call <name>" as it begins.
    static inline const QString Recalled = QStringLiteral("Arena");
    static inline const QString Other = QStringLiteral("Beta");
    QString recallNoted;

    GateRig()
    {
        converter.setHook([this](const QString &line, QString &reply) { return take(line, reply); });
    }
    ~GateRig()
    {
        converter.setHook({});
        calls.clear();
        client.reset();
        presses.reset();
        w.reset();
        if (!panelConnection.isEmpty())
            QDBusConnection::disconnectFromBus(panelConnection);
    }

    // The window as Main leaves it, serving the network on `bus` under connections named after
    // `name`, with a client there; the record starts empty.
    void open(const PrivateSessionBus &bus, const QString &name)
    {
        ShellServices s = services();
        s.random = &random;
        w = std::make_unique<frmJVaneLux>(s, startupState());
        w->Form_Load();
        w->show();
        // Ahead of the window's own input lock, which refuses presses where they arrive.
        presses = std::make_unique<WindowPresses>(*this);
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        panelConnection = name + QStringLiteral("-panel");
        QCOMPARE(w->startNetworkControl(QStringLiteral("WJVane"), bus.connect(panelConnection)),
                 JVaneNetwork::Start::Serving);
        client = std::make_unique<NetworkTestClient>(bus, name + QStringLiteral("-client"));
        for (QPushButton *b : w->findChildren<QPushButton *>())
            QObject::connect(b, &QPushButton::pressed, b,
                             [this, b] { note(QStringLiteral("#press ") + b->objectName()); });
        w->state().RecallName.clear();
        converter.clearReceived();
        seen.clear();
    }

    void note(const QString &what) { seen.append({what, clock.now(), phase()}); }

    // A client's call, on its way until the panel has it (kept or run).
    void call(const QString &method, const QVariantList &arguments = {})
    {
        JVaneNetwork &service = w->network()->service();
        const int before = service.callsReceived();
        calls.push_back(std::make_unique<QDBusPendingCallWatcher>(client->call(method, arguments)));
        QVERIFY(QTest::qWaitFor([&] { return service.callsReceived() > before; }, 5000));
    }
    void recallByNetwork(const QString &name = Recalled) { call(QStringLiteral("SendPresettoJVane"), {name}); }
    bool callsAnswered() const
    {
        return std::all_of(calls.begin(), calls.end(), [](const auto &c) { return c->isFinished(); });
    }

    // Where the operator's mouse goes on the window.
    QPoint at(QWidget *control) const { return control->mapTo(w.get(), control->rect().center()); }
    // A click as the platform queues it: Qt takes it when an event loop next serves input.
    void clickQueued(QPoint where)
    {
        platform::press(w->windowHandle(), where);
        platform::release(w->windowHandle(), where);
    }
    // A click taken at once, as on an idle panel; returns when its handler has.
    void click(QWidget *control)
    {
        clickQueued(at(control));
        platform::deliver();
    }

    // Entries of the record that match, in order.
    QList<Seen> matching(const std::function<bool(const QString &)> &match) const
    {
        QList<Seen> found;
        for (const Seen &s : seen)
            if (match(s.what))
                found += s;
        return found;
    }
    qsizetype indexOf(const QString &what, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < seen.size(); ++i)
            if (seen.at(i).what == what)
                return i;
        return -1;
    }
    QString record() const
    {
        QStringList lines;
        for (const Seen &s : seen)
            lines += QStringLiteral("%1 %2 %3")
                         .arg(s.at - seen.value(0).at, 0, 'f', 2)
                         .arg(QLatin1String(s.phase == Phase::Before   ? "before"
                                            : s.phase == Phase::During ? "DURING"
                                                                       : "after"),
                              s.what.left(60));
        return lines.join(QLatin1Char('\n'));
    }

private:
    bool take(const QString &line, QString &reply)
    {
        if (w && !w->state().RecallName.isEmpty() && w->state().RecallName != recallNoted) {
            recallNoted = w->state().RecallName;
            note(QStringLiteral("#call ") + recallNoted);
        }
        for (qsizetype i = 0; i < late.size(); ++i) {
            if (!late.at(i).matches(line))
                continue;
            const Late rule = late.takeAt(i);
            if (rule.seenFirst)
                rule.seenFirst();
            note(line);
            const QByteArray answer = (converter.ownReply(line) + QStringLiteral("\r\n")).toLatin1();
            ClockTimer *timer = clock.createTimer(&lateAnswers);
            timer->setInterval(int(rule.seconds * 1000));
            QObject::connect(timer, &ClockTimer::timeout, timer, [this, timer, answer, answered = rule.answered] {
                timer->stop();
                if (answered)
                    answered();
                port.inject(answer);
            });
            timer->start();
            if (rule.meanwhile)
                QTimer::singleShot(0, &lateAnswers, rule.meanwhile);
            reply.clear();
            return true;
        }
        note(line);
        return false;
    }
};

inline bool WindowPresses::eventFilter(QObject *watched, QEvent *event)
{
    // As the platform hands it over: the input lock hands a press it lets through on again.
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && rig_.w
        && watched == rig_.w->windowHandle()) {
        rig_.passTookInput = rig_.passTookInput || rig_.passBegins;
        rig_.note(QStringLiteral("#window takes a press"));
    }
    return false;
}

} // namespace jvane::test
