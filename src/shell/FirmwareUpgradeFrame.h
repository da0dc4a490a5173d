#pragma once

#include <QGroupBox>

class QPushButton;

namespace jvane {

class FirmwareDownload;

// The frame "Upgrade Control Module Flash" of the "Comm. Setup" tab with its one button.
// The control modes enable and disable the button like every other command button.
class FirmwareUpgradeFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit FirmwareUpgradeFrame(FirmwareDownload &download, QWidget *parent = nullptr);

    QPushButton *cmdFlashUpgrade() const { return button_; }

private:
    QPushButton *button_;
};

} // namespace jvane
