#include "shell/FirmwareUpgradeFrame.h"

#include "shell/FirmwareDownload.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

FirmwareUpgradeFrame::FirmwareUpgradeFrame(FirmwareDownload &download, QWidget *parent)
    : QGroupBox(QStringLiteral("Upgrade Control Module Flash"), parent),
      button_(new QPushButton(QStringLiteral("Flash Upgrade"), this))
{
    setObjectName(QStringLiteral("FrameFlashUpgrade"));
    button_->setObjectName(QStringLiteral("cmdFlashUpgrade"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, &download, &FirmwareDownload::cmdFlashUpgrade_Click);
}

} // namespace jvane
