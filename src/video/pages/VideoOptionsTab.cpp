/*
 * Lays out the Tools page's video options tab: the "Source Video" frame spans two rows on the
 * left, the options panel sits top-aligned to its right, and an empty third row takes the spare
 * height. The source controls enter the frame only through placeSourceVideo, once the converter's
 * actions exist; until then paint has nothing to colour, and after it paint colours only the
 * freeze, pattern and reset buttons.
 */
#include "video/pages/VideoOptionsTab.h"

#include "common/ColorValues.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"
#include "video/pages/ActionViews.h"
#include "video/pages/VideoFormatPages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

VideoOptionsTab::VideoOptionsTab(VideoFormat &video, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent),
      source_(pagekit::namedFrame(this, QStringLiteral("fraSourceVideo"), QStringLiteral("Source Video")))
{
    // The tab's own layout keeps the margins; this one adds none.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    source_->setMinimumSize(300, 200);
    grid->addWidget(source_, 0, 0, 2, 1);
    options_ = new VideoOptionsPanel(video, errors, this);
    grid->addWidget(options_, 0, 1, 2, 1, Qt::AlignTop);
    grid->setRowStretch(2, 1);
}

void VideoOptionsTab::placeSourceVideo(ConverterActions &actions, ErrorReporter &errors)
{
    // The frame gets its layout only here, once it has controls to hold.
    sourceControls_ = new SourceVideoControls(actions, errors, source_);
    (new QVBoxLayout(source_))->addWidget(sourceControls_);
}

void VideoOptionsTab::paint(const ColorValues &colors)
{
    // Genlock, RGB HD sync and Initialize are painted by their controls.
    if (sourceControls_)
        for (QWidget *b : {sourceControls_->cmdFreeze(), sourceControls_->cmdPattern(), sourceControls_->cmdReset()})
            setBackColor(b, colors.OptionColor);
}

} // namespace jvane
