#pragma once

#include "common/Clock.h"
#include "common/WindowBusy.h"
#include "link/CommPort.h"
#include "shell/FirmwareHost.h"

#include <optional>

namespace jvane::test {

// A firmware host without a main window: "update!" goes straight to the port and its answer is
// read back, so a transfer can run against a real line.
class DirectLineHost : public FirmwareHost {
public:
    DirectLineHost(CommPort &port, Clock &clock, QString exeName)
        : port_(port), clock_(clock), exeName_(std::move(exeName))
    {
    }
    QString exeBaseName() const override { return exeName_; }
    WindowBusy &windowBusy() override { return window_; }
    bool statusPollingOn() const override { return false; }
    void toggleStatusPolling() override {}
    std::optional<QString> sendUpdate() override
    {
        const std::optional<QString> reply = updateExchange(port_, clock_);
        accepted = clock_.now();
        return reply;
    }

    // "update!" as the link exchanges it: flush, command and line end, 0.1 s, then the reply up
    // to its line end (5 s at most); nothing when none came.
    static std::optional<QString> updateExchange(CommPort &port, Clock &clock)
    {
        port.input();
        port.setOutput(QStringLiteral("update!\r\n"));
        Delay(clock, 0.1);
        QString reply;
        clock.waitUntil(5.0, [&] {
            reply += port.input();
            return reply.contains(QLatin1String("\r\n"));
        });
        return reply.isEmpty() ? std::nullopt : std::optional<QString>(reply);
    }
    void holdLink(bool) override {}
    void enableStatusTimer() override {}
    void pushSettings() override { ++pushes; }

    double accepted = 0; // when "update!" was answered
    int pushes = 0;

private:
    CommPort &port_;
    Clock &clock_;
    QString exeName_;
    WindowBusy window_;
};

} // namespace jvane::test
