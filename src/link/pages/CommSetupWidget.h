#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace jvane {

class ButtonArray;
class DeviceLink;
class Lamp;

// The link's controls of the "Comm. Setup" tab: the three control-mode buttons with their lamp
// (frame Frame_23), the four port buttons (fraComPort) and the status-check button (Frame_26).
// Each control carries its program name as objectName (cmdControl_0, cmdComPort_1,
// cmdTimer7OnOff, RunBar_1). The main window places it.
class CommSetupWidget : public QWidget {
    Q_OBJECT
public:
    explicit CommSetupWidget(DeviceLink &link, QWidget *parent = nullptr);

    QPushButton *cmdControl(int index) const;
    QPushButton *cmdComPort(int index) const;
    QPushButton *cmdTimer7OnOff() const { return cmdTimer7OnOff_; }
    Lamp *controlLamp() const { return runBar1_; }
    QGroupBox *modesFrame() const { return modes_; }    // Frame_23
    QGroupBox *statusFrame() const { return status_; }  // Frame_26

private:
    static void paint(QPushButton *button, const QString &colorText);

    DeviceLink &link_;
    ButtonArray *cmdControl_ = nullptr;
    ButtonArray *cmdComPort_ = nullptr;
    QPushButton *cmdTimer7OnOff_ = nullptr;
    Lamp *runBar1_ = nullptr;
    QGroupBox *modes_ = nullptr;
    QGroupBox *status_ = nullptr;
};

} // namespace jvane
