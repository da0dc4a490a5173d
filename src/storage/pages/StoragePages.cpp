/*
 * Keeps the state, error reporter and keyboard callback until the main window asks, then builds
 * the File page in the given area as main-host page 1.
 */
#include "storage/pages/StoragePages.h"

#include "storage/pages/FilePage.h"

namespace jvane {

StoragePages::StoragePages(PanelState &state, ErrorReporter &errors, std::function<void(bool)> showKeyboard)
    : state_(state), errors_(errors), showKeyboard_(std::move(showKeyboard))
{
}

std::vector<PageEntry> StoragePages::pages(QWidget *area)
{
    filePage_ = new FilePage(state_, errors_, showKeyboard_, area);
    return {PageEntry{PagePlace{PagePlace::Host::Main, 1, {}}, filePage_}};
}

} // namespace jvane
