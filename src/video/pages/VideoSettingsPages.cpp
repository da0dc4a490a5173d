/*
 * Creates the video settings pages in the area given to pages() and keeps each one for its
 * accessor; all of them share the panel state, settings and error reporter given at construction.
 */
#include "video/pages/VideoSettingsPages.h"

#include "video/VideoSettings.h"
#include "video/pages/AspectRatioTab.h"
#include "video/pages/FilterPage.h"
#include "video/pages/VideoInPage.h"

namespace jvane {

std::vector<PageEntry> VideoSettingsPages::pages(QWidget *area)
{
    // Each call makes new pages, which the accessors return from then on.
    videoIn_ = new VideoInPage(state_, video_, errors_, area);
    vFilter_ = new FilterPage(video_.vFilter(), errors_, area);
    hFilter_ = new FilterPage(video_.hFilter(), errors_, area);
    aspect_ = new AspectRatioTab(video_, errors_, area);
    return {{{PagePlace::Host::Main, 8, {}}, videoIn_},
            {{PagePlace::Host::Main, 10, {}}, vFilter_},
            {{PagePlace::Host::Main, 11, {}}, hFilter_},
            {{PagePlace::Host::Tools, 1, QStringLiteral("Aspect Ratio")}, aspect_}};
}

} // namespace jvane
