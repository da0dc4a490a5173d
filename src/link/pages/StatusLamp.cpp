/*
 * Shows a "Status" label beside the lamp RunBar_2. The lamp is coloured from the status timer's
 * lampColor when built, then by each statusLampChanged signal of the link's display.
 */
#include "link/pages/StatusLamp.h"

#include "link/DeviceLink.h"
#include "link/LinkDisplay.h"
#include "link/StatusTimer.h"
#include "link/pages/Lamp.h"

#include <QHBoxLayout>
#include <QLabel>

namespace jvane {

StatusLamp::StatusLamp(DeviceLink &link, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusLamp"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    auto *label = new QLabel(QStringLiteral("Status"), this);
    label->setObjectName(QStringLiteral("lblStatusLamp"));
    row->addWidget(label);
    runBar2_ = new Lamp(this);
    runBar2_->setObjectName(QStringLiteral("RunBar_2"));
    row->addWidget(runBar2_);

    const StatusTimer &timer = link.statusTimer();
    // Set here because the signal reports only the changes made after construction.
    runBar2_->setColorText(timer.lampColor());
    connect(&link.display(), &LinkDisplay::statusLampChanged, runBar2_, &Lamp::setColorText);
}

} // namespace jvane
