#pragma once

#include <QWidget>

#include <array>

class QPushButton;

namespace jvane {

class DeviceLink;
class Lamp;

// The link's controls of the "Comm. Setup" tab: the three control-mode buttons with their lamp,
// the four port buttons and the status-check button. Each control carries its program name as
// objectName (cmdControl_0, cmdComPort_1, cmdTimer7OnOff, RunBar_1). The main window places it.
class CommSetupWidget : public QWidget {
    Q_OBJECT
public:
    explicit CommSetupWidget(DeviceLink &link, QWidget *parent = nullptr);

    QPushButton *cmdControl(int index) const { return cmdControl_.at(size_t(index)); }
    QPushButton *cmdComPort(int index) const { return cmdComPort_.at(size_t(index - 1)); }
    QPushButton *cmdTimer7OnOff() const { return cmdTimer7OnOff_; }
    Lamp *controlLamp() const { return runBar1_; }

private:
    static void paint(QPushButton *button, const QString &colorText);

    DeviceLink &link_;
    std::array<QPushButton *, 3> cmdControl_{};
    std::array<QPushButton *, 4> cmdComPort_{};
    QPushButton *cmdTimer7OnOff_ = nullptr;
    Lamp *runBar1_ = nullptr;
};

} // namespace jvane
