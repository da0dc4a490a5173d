/*
 * Builds the Comm. Setup controls in three group boxes laid side by side. Each button's click is
 * routed to the link's control modes, port selection or status timer. Initial colours, caption,
 * enabled states and lamp colour are read from the link as the widget is built; afterwards only
 * the LinkDisplay signals connected here change them. Painting also stores the colour text as a
 * property, so it can be read back.
 */
#include "link/pages/CommSetupWidget.h"

#include "ui/ButtonArray.h"
#include "ui/PagePainter.h"
#include "ui/WidgetColors.h"
#include "link/ControlModes.h"
#include "common/PanelState.h"
#include "link/DeviceLink.h"
#include "link/LampColors.h"
#include "link/pages/Lamp.h"
#include "link/PortSelection.h"
#include "link/StatusTimer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

CommSetupWidget::CommSetupWidget(DeviceLink &link, QWidget *parent) : QWidget(parent), link_(link)
{
    setObjectName(QStringLiteral("CommSetup"));
    auto *layout = new QHBoxLayout(this);

    auto *modes = modes_ = new QGroupBox(QStringLiteral("Remote / Local Control"), this);
    modes->setObjectName(QStringLiteral("Frame_23"));
    markSurface(modes, Surface::Label);
    auto *modesLayout = new QVBoxLayout(modes);
    // Indexed from 0 (Local Control) to 2 (Network Control); the clicked index goes unchanged to
    // controlButtonClicked.
    cmdControl_ = new ButtonArray(QStringLiteral("cmdControl"),
                                  ButtonArray::range(0, 2, {QStringLiteral("Local Control"), QStringLiteral("Remote Control"),
                                                            QStringLiteral("Network Control")}),
                                  modes, link_.errors());
    cmdControl_->onClick([this](int index) { link_.controlModes().controlButtonClicked(index); });
    for (QPushButton *button : cmdControl_->buttons())
        modesLayout->addWidget(button);
    runBar1_ = new Lamp(modes);
    runBar1_->setObjectName(QStringLiteral("RunBar_1"));
    // The lamp of the mode in force from the start (the panel starts in Local Control), not only
    // after the first switch.
    runBar1_->setColorText(link_.state().ControlMode == 1 ? lamp::Red : lamp::Green);
    modesLayout->addWidget(runBar1_, 0, Qt::AlignHCenter);
    layout->addWidget(modes);

    auto *ports = new QGroupBox(QStringLiteral("Com Port"), this);
    ports->setObjectName(QStringLiteral("fraComPort"));
    auto *portsLayout = new QVBoxLayout(ports);
    // Indexed from 1 to 4 like the port names, so Com n is passed to cmdComPort_Click as index n.
    cmdComPort_ = new ButtonArray(QStringLiteral("cmdComPort"),
                                  ButtonArray::range(1, 4, {QStringLiteral("Com 1"), QStringLiteral("Com 2"),
                                                            QStringLiteral("Com 3"), QStringLiteral("Com 4")}),
                                  ports, link_.errors());
    cmdComPort_->onClick([this](int index) { link_.portSelection().cmdComPort_Click(index); });
    for (QPushButton *button : cmdComPort_->buttons())
        portsLayout->addWidget(button);
    layout->addWidget(ports);

    auto *status = status_ = new QGroupBox(QStringLiteral("Status Check"), this);
    status->setObjectName(QStringLiteral("Frame_26"));
    markSurface(status, Surface::Label);
    auto *statusLayout = new QVBoxLayout(status);
    // Caption and enabled state come from the status timer now; later changes arrive through
    // statusCaptionChanged and statusButtonEnabledChanged.
    cmdTimer7OnOff_ = new QPushButton(link_.statusTimer().caption(), status);
    cmdTimer7OnOff_->setObjectName(QStringLiteral("cmdTimer7OnOff"));
    cmdTimer7OnOff_->setEnabled(link_.statusTimer().buttonEnabled());
    statusLayout->addWidget(cmdTimer7OnOff_);
    statusLayout->addStretch();
    layout->addWidget(status);
    layout->addStretch();
    connect(cmdTimer7OnOff_, &QPushButton::clicked, this, [this] { link_.statusTimer().cmdTimer7OnOff_Click(); });

    // Network Control starts enabled only when the link offers it; networkControlAvailableChanged
    // keeps it in step afterwards.
    cmdControl(2)->setEnabled(link_.controlModes().networkControlAvailable());

    LinkDisplay &display = link_.display();
    connect(&display, &LinkDisplay::controlButtonPainted, this, [this](int index, const QString &color) {
        // An index for which the array returns no button (null) is ignored.
        if (QPushButton *button = cmdControl(index))
            paint(button, color);
    });
    connect(&display, &LinkDisplay::comPortButtonPainted, this, [this](int index, const QString &color) {
        if (QPushButton *button = cmdComPort(index))
            paint(button, color);
    });
    connect(&display, &LinkDisplay::statusButtonPainted, this,
            [this](const QString &color) { paint(cmdTimer7OnOff_, color); });
    // Connected straight to the button, so Qt drops the connection when the button is destroyed.
    connect(&display, &LinkDisplay::statusCaptionChanged, cmdTimer7OnOff_, &QPushButton::setText);
    connect(&display, &LinkDisplay::statusButtonEnabledChanged, cmdTimer7OnOff_, &QPushButton::setEnabled);
    connect(&display, &LinkDisplay::controlLampChanged, runBar1_, &Lamp::setColorText);
    connect(&display, &LinkDisplay::networkControlAvailableChanged, cmdControl(2), &QPushButton::setEnabled);

    // As the window's colours are first applied: Local Control highlighted, the rest normal.
    const ColorValues &colors = link_.colors();
    for (int i = 0; i < 3; ++i)
        paint(cmdControl(i), i == 0 ? colors.ControlSelectedColor : colors.ControlColor);
    for (QPushButton *button : cmdComPort_->buttons())
        paint(button, colors.ControlColor);
    // The status button takes ButtonColor, not the control colours of the other two groups.
    paint(cmdTimer7OnOff_, colors.ButtonColor);
}

// Same index as the array's, so the mode buttons are 0 to 2.
QPushButton *CommSetupWidget::cmdControl(int index) const
{
    return cmdControl_->button(index);
}

// Indices here are 1 to 4, matching the port names.
QPushButton *CommSetupWidget::cmdComPort(int index) const
{
    return cmdComPort_->button(index);
}

void CommSetupWidget::paint(QPushButton *button, const QString &colorText)
{
    setBackColor(button, colorText);
    // Tests and the scheme change read the colour back as the scheme's text.
    button->setProperty("backColor", colorText);
}

} // namespace jvane
