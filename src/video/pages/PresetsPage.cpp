/*
 * Holds the two zoom-preset frames side by side. The converter's preset buttons are filled in
 * later by fillPresets, and the direct zoom view is slotted in before the closing stretch.
 */
#include "video/pages/PresetsPage.h"

#include "common/ColorValues.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"
#include "video/pages/ActionViews.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace jvane {

PresetsPage::PresetsPage(QWidget *parent)
    : QWidget(parent),
      save_(pagekit::namedFrame(this, QStringLiteral("fraSaveZoomPresets"), QStringLiteral("Save Zoom Presets"))),
      recall_(pagekit::namedFrame(this, QStringLiteral("fraRecallZoomPresets"), QStringLiteral("Recall Zoom Presets")))
{
    auto *layout = new QHBoxLayout(this);
    for (QGroupBox *frame : {save_, recall_}) {
        frame->setMinimumSize(260, 320);
        layout->addWidget(frame, 0, Qt::AlignTop);
    }
    layout->addStretch();
}

void PresetsPage::fillPresets(ConverterActions &actions, ErrorReporter &errors)
{
    // The recall frame gets buttons 8..15 and the save frame 16..23; presets_ collects both sets
    // so paint can recolour them together.
    presets_ = fillPresetFrame(recall_, 8, 15, actions, errors);
    for (QPushButton *b : fillPresetFrame(save_, 16, 23, actions, errors))
        presets_.push_back(b);
}

void PresetsPage::placeDirectZoom(QWidget *view)
{
    auto *row = static_cast<QBoxLayout *>(layout());
    // count() - 1 is the stretch added last in the constructor, so the view lands after the frames
    // and before it; the static_cast relies on the layout being that QHBoxLayout.
    row->insertWidget(row->count() - 1, view, 0, Qt::AlignTop);
}

void PresetsPage::paint(const ColorValues &colors)
{
    for (QPushButton *b : presets_)
        setBackColor(b, colors.ControlColor);
}

} // namespace jvane
