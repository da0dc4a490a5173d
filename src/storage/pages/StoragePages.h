#pragma once

#include "ui/Page.h"

#include <functional>

namespace jvane {

struct PanelState;
class ErrorReporter;
class FilePage;

// The settings storage's pages as it hands them to the main window: the File page (page 1).
class StoragePages : public PageSource {
public:
    // `showKeyboard`: brings the on-screen keyboard up in front of the Save and Options panels.
    StoragePages(PanelState &state, ErrorReporter &errors, std::function<void(bool)> showKeyboard);

    std::vector<PageEntry> pages(QWidget *area) override;

    FilePage *filePage() const { return filePage_; }

private:
    PanelState &state_;
    ErrorReporter &errors_;
    std::function<void(bool)> showKeyboard_;
    FilePage *filePage_ = nullptr;
};

} // namespace jvane
