/*
 * Lays out the widgets of one aspect control — slider, preset buttons, read-out and fine-step hold
 * buttons — for the side that control.side() reports, and passes every widget event to the
 * AspectControl. The control holds the truth: on its displayChanged, refresh() copies its value
 * and read-out back into the slider and label with the slider's signals blocked, so the copy is
 * not taken for an operator change.
 */
#include "video/pages/AspectPanel.h"

#include "common/ColorValues.h"
#include "common/Guarded.h"
#include "geometry/pages/ControlViews.h"
#include "ui/ButtonArray.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"
#include "video/AspectControl.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace jvane {

AspectPanel::AspectPanel(AspectControl &control, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent), control_(control)
{
    const bool input = control.side() == AspectControl::Side::Input;

    auto *grid = new QGridLayout(this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(input ? QStringLiteral("HSInAspect") : QStringLiteral("HSOutAspect"));
    slider_->setRange(AspectControl::Min, AspectControl::Max);
    // Arrow keys move 1000 slider units and page clicks move 10000, within
    // AspectControl::Min..Max.
    slider_->setSingleStep(1000);
    slider_->setPageStep(10000);
    // The converter is told when the thumb is let go; while it moves only the read-out follows.
    slider_->setTracking(false);
    grid->addWidget(slider_, 0, 0, 1, 5);
    // Dragging reports each position to scrollTo, and letting go ends the scroll.
    connect(slider_, &QSlider::sliderMoved, this, [this](int position) { control_.scrollTo(position); });
    connect(slider_, &QSlider::sliderReleased, this, [this] { control_.endScroll(); });
    // With tracking off, this fires when a drag is let go and at once for keyboard or page steps.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { control_.operatorSetValue(value); });

    QStringList presetCaptions;
    for (int i = 0; i < AspectControl::PresetCount; ++i)
        presetCaptions += AspectControl::presetCaption(i);
    presets_ = new ButtonArray(input ? QStringLiteral("ARIPreset") : QStringLiteral("AROPreset"),
                               ButtonArray::range(0, AspectControl::PresetCount - 1, presetCaptions), this, errors);
    presets_->onClick([this](int index) { control_.ARIPreset_Click(index); });
    // "1.00" "1.33" | read-out | "1.78" "2.35"
    static const int presetColumn[AspectControl::PresetCount] = {0, 1, 3, 4};
    for (const int i : presets_->indices())
        grid->addWidget(presets_->button(i), 1, presetColumn[i]);
    readout_ = pagekit::readout(this, input ? QStringLiteral("lblInAspect") : QStringLiteral("lblOutAspect"));
    readout_->setFixedWidth(100);
    grid->addWidget(readout_, 1, 2);

    // "+.1" .. "+.00001" above, "-.1" .. "-.00001" below; they step on the press of any mouse
    // button and end the hold on its release, also when it comes while the window is locked for
    // the step's send.
    const QString stepArray = input ? QStringLiteral("ARI") : QStringLiteral("ARO");
    for (int index = AspectControl::FirstStep; index <= AspectControl::LastStep; ++index) {
        auto *b = new HoldButton(pagekit::indexed(stepArray, index), AspectControl::stepCaption(index), this);
        steps_.push_back(b);
        connect(b, &HoldButton::mouseDown, this, [this, index] { control_.ARI_MouseDown(index); });
        connect(b, &HoldButton::mouseUp, this, [this, index] { control_.ARI_MouseUp(index); });
        // Up steps go in row 2 and the others in row 3. The column counts down from 4: index 1
        // goes to column 4, index 5 to column 0, and index 6 to column 4 again.
        grid->addWidget(b, AspectControl::stepUp(index) ? 2 : 3, 4 - (index - 1) % 5);
    }

    // The controls keep their own widths; the room left stays right of them.
    grid->setColumnStretch(5, 1);

    connect(&control_, &AspectControl::displayChanged, this, &AspectPanel::refresh);
    refresh();
}

void AspectPanel::paint(const ColorValues &colors)
{
    // Steps take the format colour and presets the selected format colour; the slider and read-out
    // keep theirs.
    for (QWidget *step : steps_)
        setBackColor(step, colors.FormatColor);
    for (QPushButton *preset : presets_->buttons())
        setBackColor(preset, colors.FormatSelectedColor);
}

void AspectPanel::refresh()
{
    guarded(
        [this] {
            // Blocked so that setValue does not emit valueChanged and send the control's own value
            // back through operatorSetValue.
            const QSignalBlocker quiet(slider_);
            slider_->setValue(control_.value());
            readout_->setText(control_.readout());
        },
        [this](const AppError &e) { control_.onError(e); });
}

} // namespace jvane
