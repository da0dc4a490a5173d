#pragma once

#include <QWidget>

namespace jvane {

class DeviceLink;
class Lamp;

// The status bar's lamp RunBar(2) beside its label "Status": green while status checking is on
// ("Status On"), red while it is off or the line is down. It shows the state from the moment it is built, not only
// after the first click of "Status On" / "Status Off".
class StatusLamp : public QWidget {
    Q_OBJECT
public:
    explicit StatusLamp(DeviceLink &link, QWidget *parent = nullptr);

    Lamp *lamp() const { return runBar2_; }

private:
    Lamp *runBar2_ = nullptr;
};

} // namespace jvane
