#pragma once

class QGroupBox;
class QPushButton;

namespace jvane {

class FirmwareDownload;

// Puts the "Flash Upgrade" button into the frame "Upgrade Control Module Flash" of the
// "Comm. Setup" tab and connects it to the download. The control modes enable and disable the
// button it returns.
QPushButton *fillUpgradeFrame(QGroupBox *frame, FirmwareDownload &download);

} // namespace jvane
