#pragma once

#include "link/LampColors.h"

#include <QObject>
#include <QString>

namespace jvane {

class ClockTimer;
struct LinkContext;

// The status timer Timer7 (every 4 s) and its button cmdTimer7OnOff, whose caption is the state
// of status polling: "Status On" means every exchange restarts the timer at its end.
class StatusTimer : public QObject {
    Q_OBJECT
public:
    static inline const QString StatusOnCaption = QStringLiteral("Status On");
    static inline const QString StatusOffCaption = QStringLiteral("Status Off");
    static inline const QString &LampOn = lamp::Green;
    static inline const QString &LampOff = lamp::Red;

    explicit StatusTimer(LinkContext &context, QObject *parent = nullptr);

    ClockTimer &Timer7() const { return *timer_; }
    void start();
    void stop();
    bool isActive() const;

    const QString &caption() const { return caption_; }
    bool statusOn() const { return caption_ == StatusOnCaption; }
    bool buttonEnabled() const { return buttonEnabled_; }
    void setButtonEnabled(bool enabled);
    // The status lamp: green while polling is on, red while it is off, and red whatever the
    // caption while the line is down (a poll that cannot reach the converter is no poll).
    const QString &lampColor() const;

    // The button's Click handler: turns polling off ("Status Off", timer stopped, lamp red) or
    // on ("Status On", timer started, lamp green unless the line is down). Errors go to the
    // common error box.
    void cmdTimer7OnOff_Click();

private:
    LinkContext &ctx_;
    ClockTimer *timer_;
    QString caption_ = StatusOnCaption;
    bool buttonEnabled_ = true;
};

} // namespace jvane
