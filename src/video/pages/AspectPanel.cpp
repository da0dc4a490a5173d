#include "video/pages/AspectPanel.h"

#include "common/Guarded.h"
#include "video/AspectControl.h"
#include "video/pages/ViewKit.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace jvane {

using namespace videoview;

AspectPanel::AspectPanel(AspectControl &control, QWidget *parent) : QWidget(parent), control_(control)
{
    const bool input = control.side() == AspectControl::Side::Input;
    const QString presetArray = input ? QStringLiteral("ARIPreset") : QStringLiteral("AROPreset");
    const QString stepArray = input ? QStringLiteral("ARI") : QStringLiteral("ARO");

    auto *grid = new QGridLayout(this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(input ? QStringLiteral("HSInAspect") : QStringLiteral("HSOutAspect"));
    slider_->setRange(AspectControl::Min, AspectControl::Max);
    slider_->setSingleStep(1000);
    slider_->setPageStep(10000);
    // The converter is told when the thumb is let go; while it moves only the read-out follows.
    slider_->setTracking(false);
    grid->addWidget(slider_, 0, 0, 1, 5);
    connect(slider_, &QSlider::sliderMoved, this, [this](int position) { control_.scrollTo(position); });
    connect(slider_, &QSlider::sliderReleased, this, [this] { control_.endScroll(); });
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { control_.operatorSetValue(value); });

    // "1.00" "1.33" | read-out | "1.78" "2.35"
    static const int presetColumn[AspectControl::PresetCount] = {0, 1, 3, 4};
    for (int i = 0; i < AspectControl::PresetCount; ++i) {
        QPushButton *b = arrayButton(this, presetArray, i, AspectControl::presetCaption(i));
        connect(b, &QPushButton::clicked, this, [this, i] { control_.ARIPreset_Click(i); });
        presets_[size_t(i)] = b;
        grid->addWidget(b, 1, presetColumn[i]);
    }
    readout_ = videoview::readout(this, input ? QStringLiteral("lblInAspect") : QStringLiteral("lblOutAspect"), 100);
    grid->addWidget(readout_, 1, 2, Qt::AlignCenter);

    // "+.1" .. "+.00001" above, "-.1" .. "-.00001" below.
    for (int index = AspectControl::FirstStep; index <= AspectControl::LastStep; ++index) {
        QPushButton *b = arrayButton(this, stepArray, index, AspectControl::stepCaption(index));
        connect(b, &QPushButton::pressed, this, [this, index] { control_.ARI_MouseDown(index); });
        connect(b, &QPushButton::released, this, [this, index] { released(index); });
        steps_[size_t(index)] = b;
        const bool up = AspectControl::stepUp(index);
        grid->addWidget(b, up ? 2 : 3, 4 - (index - 1) % 5);
    }

    connect(&control_, &AspectControl::displayChanged, this, &AspectPanel::refresh);
    refresh();
}

void AspectPanel::released(int index)
{
    // A held button is let go by Qt when the window is disabled for a send; the hold goes on
    // until the mouse button really comes up, which the repeat notices on its next tick.
    if (!steps_[size_t(index)]->isEnabled() && QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    control_.ARI_MouseUp(index);
}

void AspectPanel::refresh()
{
    guarded(
        [this] {
            const QSignalBlocker quiet(slider_);
            slider_->setValue(control_.value());
            readout_->setText(control_.readout());
        },
        [this](const AppError &e) { control_.onError(e); });
}

} // namespace jvane
