#pragma once

#include "ui/Page.h"

namespace jvane {

class AspectRatioTab;
class ErrorReporter;
class FilterPage;
class VideoSettings;

// The pages of the video settings, as the main window places them: V Filter (10), H Filter (11)
// and the Tools page's "Aspect Ratio" tab. The RGB panel belongs to the Video IN page, which
// embeds an RgbPanel in its Frame_9.
class VideoSettingsPages : public PageSource {
public:
    VideoSettingsPages(VideoSettings &video, ErrorReporter &errors) : video_(video), errors_(errors) {}

    std::vector<PageEntry> pages(QWidget *area) override;

    FilterPage *vFilterPage() const { return vFilter_; }
    FilterPage *hFilterPage() const { return hFilter_; }
    AspectRatioTab *aspectRatioTab() const { return aspect_; }

private:
    VideoSettings &video_;
    ErrorReporter &errors_;
    FilterPage *vFilter_ = nullptr;
    FilterPage *hFilter_ = nullptr;
    AspectRatioTab *aspect_ = nullptr;
};

} // namespace jvane
