#pragma once

#include "common/WorkGate.h"

#include <QObject>
#include <QString>

namespace jvane {

class AppError;
class ConverterLine;
struct ExchangeResult;
class ReplyActions;
class StatusTimer;
struct LinkContext;

// The four-second status check: asks the converter for its input status, lets the reply actions
// react, and keeps asking while the operator wants a lost sync checked again.
class StatusPoll : public QObject {
    Q_OBJECT
public:
    StatusPoll(LinkContext &context, ConverterLine &line, StatusTimer &timer, ReplyActions &actions,
               QObject *parent = nullptr);

    // The handler of Timer7 (public so the program and tests can run a check).
    void Timer7_Timer();

private:
    // Timer7 fell due: the check runs now when the panel is free, else once through the work
    // gate, after the operator's input and the waiting network calls (ticks missed meanwhile do
    // not pile up).
    void fellDue();

    // Returns false when a check already running (or the test patterns) kept it idle.
    bool check();
    ExchangeResult query(int check);
    void reportOnce(const AppError &error);

    LinkContext &ctx_;
    ConverterLine &line_;
    StatusTimer &timer_;
    ReplyActions &actions_;
    // The last error the check reported; the same error again is not shown every four seconds.
    QString reportedError_;
    bool due_ = false;
    WorkGate::Door door_;
};

} // namespace jvane
