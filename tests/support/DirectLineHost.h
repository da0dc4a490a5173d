#pragma once

#include "common/Clock.h"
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
    void setMainWindowEnabled(bool) override {}
    void setBusyPointer(bool) override {}
    bool statusPollingOn() const override { return false; }
    void toggleStatusPolling() override {}
    std::optional<QString> sendUpdate() override
    {
        port_.input();
        port_.setOutput(QStringLiteral("update!\r\n"));
        Delay(clock_, 0.1);
        QString reply;
        clock_.waitUntil(5.0, [&] {
            reply += port_.input();
            return reply.contains(QLatin1String("\r\n"));
        });
        accepted = clock_.now();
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
};

} // namespace jvane::test
