/*
 * Builds the cmdFlashUpgrade button in the frame and connects its click to the download's handler.
 */
#include "shell/FirmwareUpgradeFrame.h"

#include "shell/FirmwareDownload.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

QPushButton *fillUpgradeFrame(QGroupBox *frame, FirmwareDownload &download)
{
    auto *button = new QPushButton(QStringLiteral("Flash Upgrade"), frame);
    button->setObjectName(QStringLiteral("cmdFlashUpgrade"));
    // The frame's existing box layout is reused when it has one; otherwise a vertical layout is
    // created on the frame.
    auto *layout = qobject_cast<QBoxLayout *>(frame->layout());
    if (!layout)
        layout = new QVBoxLayout(frame);
    layout->addWidget(button, 0, Qt::AlignCenter);
    QObject::connect(button, &QPushButton::clicked, &download, &FirmwareDownload::cmdFlashUpgrade_Click);
    return button;
}

} // namespace jvane
