#pragma once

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

    // The handler of Timer7 (connected to it; public so the program and tests can run a check).
    void Timer7_Timer();

private:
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
};

} // namespace jvane
