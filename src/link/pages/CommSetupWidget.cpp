#include "link/pages/CommSetupWidget.h"

#include "ui/WidgetColors.h"
#include "link/ControlModes.h"
#include "link/DeviceLink.h"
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

    auto *modes = new QGroupBox(QStringLiteral("Remote / Local Control"), this);
    auto *modesLayout = new QVBoxLayout(modes);
    const QString modeCaptions[] = {QStringLiteral("Local Control"), QStringLiteral("Remote Control"),
                                    QStringLiteral("Network Control")};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(modeCaptions[i], modes);
        button->setObjectName(QStringLiteral("cmdControl_%1").arg(i));
        modesLayout->addWidget(button);
        cmdControl_[size_t(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { link_.controlModes().controlButtonClicked(i); });
    }
    runBar1_ = new Lamp(modes);
    runBar1_->setObjectName(QStringLiteral("RunBar_1"));
    modesLayout->addWidget(runBar1_, 0, Qt::AlignHCenter);
    layout->addWidget(modes);

    auto *ports = new QGroupBox(QStringLiteral("Com Port"), this);
    auto *portsLayout = new QVBoxLayout(ports);
    for (int i = 1; i <= 4; ++i) {
        auto *button = new QPushButton(QStringLiteral("Com %1").arg(i), ports);
        button->setObjectName(QStringLiteral("cmdComPort_%1").arg(i));
        portsLayout->addWidget(button);
        cmdComPort_[size_t(i - 1)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { link_.portSelection().cmdComPort_Click(i); });
    }
    layout->addWidget(ports);

    auto *status = new QGroupBox(QStringLiteral("Status Check"), this);
    auto *statusLayout = new QVBoxLayout(status);
    cmdTimer7OnOff_ = new QPushButton(link_.statusTimer().caption(), status);
    cmdTimer7OnOff_->setObjectName(QStringLiteral("cmdTimer7OnOff"));
    cmdTimer7OnOff_->setEnabled(link_.statusTimer().buttonEnabled());
    statusLayout->addWidget(cmdTimer7OnOff_);
    statusLayout->addStretch();
    layout->addWidget(status);
    layout->addStretch();
    connect(cmdTimer7OnOff_, &QPushButton::clicked, this, [this] { link_.statusTimer().cmdTimer7OnOff_Click(); });

    cmdControl_[2]->setEnabled(link_.controlModes().networkControlAvailable());

    LinkDisplay &display = link_.display();
    connect(&display, &LinkDisplay::controlButtonPainted, this, [this](int index, const QString &color) {
        if (index >= 0 && index < 3)
            paint(cmdControl_[size_t(index)], color);
    });
    connect(&display, &LinkDisplay::comPortButtonPainted, this, [this](int index, const QString &color) {
        if (index >= 1 && index <= 4)
            paint(cmdComPort_[size_t(index - 1)], color);
    });
    connect(&display, &LinkDisplay::statusButtonPainted, this,
            [this](const QString &color) { paint(cmdTimer7OnOff_, color); });
    connect(&display, &LinkDisplay::statusCaptionChanged, cmdTimer7OnOff_, &QPushButton::setText);
    connect(&display, &LinkDisplay::statusButtonEnabledChanged, cmdTimer7OnOff_, &QPushButton::setEnabled);
    connect(&display, &LinkDisplay::controlLampChanged, runBar1_, &Lamp::setColorText);
    connect(&display, &LinkDisplay::networkControlAvailableChanged, cmdControl_[2], &QPushButton::setEnabled);

    // As the window's colours are first applied: Local Control highlighted, the rest normal.
    const ColorValues &colors = link_.colors();
    for (int i = 0; i < 3; ++i)
        paint(cmdControl_[size_t(i)], i == 0 ? colors.ControlSelectedColor : colors.ControlColor);
    for (QPushButton *button : cmdComPort_)
        paint(button, colors.ControlColor);
    paint(cmdTimer7OnOff_, colors.ButtonColor);
}

void CommSetupWidget::paint(QPushButton *button, const QString &colorText)
{
    QPalette p = button->palette();
    p.setColor(QPalette::Button, colorFromText(colorText));
    button->setPalette(p);
    // Tests and the scheme change read the colour back as the scheme's text.
    button->setProperty("backColor", colorText);
}

} // namespace jvane
