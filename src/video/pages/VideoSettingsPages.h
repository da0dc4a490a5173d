#pragma once

#include "ui/Page.h"

namespace jvane {

class AspectRatioTab;
class ErrorReporter;
class FilterPage;
class VideoInPage;
class VideoSettings;
struct PanelState;

// The pages of the video settings, as the main window places them: Video IN (8) with its RGB
// panel, V Filter (10), H Filter (11) and the Tools page's "Aspect Ratio" tab.
class VideoSettingsPages : public PageSource {
public:
    VideoSettingsPages(const PanelState &state, VideoSettings &video, ErrorReporter &errors)
        : state_(state), video_(video), errors_(errors)
    {
    }

    std::vector<PageEntry> pages(QWidget *area) override;

    VideoInPage *videoInPage() const { return videoIn_; }
    FilterPage *vFilterPage() const { return vFilter_; }
    FilterPage *hFilterPage() const { return hFilter_; }
    AspectRatioTab *aspectRatioTab() const { return aspect_; }

private:
    const PanelState &state_;
    VideoSettings &video_;
    ErrorReporter &errors_;
    VideoInPage *videoIn_ = nullptr;
    FilterPage *vFilter_ = nullptr;
    FilterPage *hFilter_ = nullptr;
    AspectRatioTab *aspect_ = nullptr;
};

} // namespace jvane
