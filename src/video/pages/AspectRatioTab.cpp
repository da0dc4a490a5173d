/*
 * Builds the tab's two aspect frames, input above output, each holding an AspectPanel bound to one
 * of the video settings' aspect controls, and passes colour repaints on to both panels.
 */
#include "video/pages/AspectRatioTab.h"

#include "common/ColorValues.h"
#include "ui/PageKit.h"
#include "video/VideoSettings.h"
#include "video/pages/AspectPanel.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace jvane {

AspectRatioTab::AspectRatioTab(VideoSettings &video, ErrorReporter &errors, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // The lambda fills the caller's frame pointer through its reference parameter, so inputFrame_
    // and outputFrame_ are set as each panel is made.
    const auto place = [&](int frameIndex, const QString &caption, AspectControl &control, QGroupBox *&frame) {
        frame = pagekit::frame(this, frameIndex, caption);
        auto *inner = new QVBoxLayout(frame);
        auto *panel = new AspectPanel(control, errors, frame);
        inner->addWidget(panel);
        layout->addWidget(frame);
        return panel;
    };
    input_ = place(22, QStringLiteral("Input Video Aspect Ratio"), video.inAspect(), inputFrame_);
    output_ = place(21, QStringLiteral("Output Video Aspect Ratio"), video.outAspect(), outputFrame_);
    layout->addStretch();
}

void AspectRatioTab::paint(const ColorValues &colors)
{
    input_->paint(colors);
    output_->paint(colors);
}

} // namespace jvane
