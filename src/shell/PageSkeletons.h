#pragma once

#include "ui/Page.h"

#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace jvane {

// A page the shell lays out itself: its own pages (Main, Options, Tools, Presets, Help, Exit) and
// the empty placeholder of any page no subsystem hands the main window. The behaviour comes as
// closures over the page's widgets.
class SkeletonPage : public Page {
public:
    struct Behaviour {
        std::function<Rules()> rules;
        std::function<void()> shown;
        std::function<void(const ColorValues &)> paint;
        std::function<void(const SettingsMirror &, const ColorValues &)> rehighlight;
    };

    SkeletonPage(QWidget *widget, Behaviour behaviour) : widget_(widget), behaviour_(std::move(behaviour)) {}

    QWidget *widget() override { return widget_; }
    Rules rules() const override { return behaviour_.rules ? behaviour_.rules() : Rules{}; }
    void shown() override
    {
        if (behaviour_.shown)
            behaviour_.shown();
    }
    void paint(const ColorValues &colors) override
    {
        if (behaviour_.paint)
            behaviour_.paint(colors);
    }
    void rehighlight(const SettingsMirror &mirror, const ColorValues &colors) override
    {
        if (behaviour_.rehighlight)
            behaviour_.rehighlight(mirror, colors);
    }

private:
    QWidget *widget_;
    Behaviour behaviour_;
};

// One pane of controls that two pages' tabs show: it goes with the page shown, so both tabs show
// the same controls in the same state.
class SharedPane {
public:
    QWidget *pane() const { return pane_; }
    void setPane(QWidget *pane) { pane_ = pane; }
    // Puts the pane on `tab` (whose layout takes it) unless it is there already.
    void showIn(QWidget *tab);

private:
    QWidget *pane_ = nullptr;
};

// The controls of the shell's own pages that the main window works with, as the builders below
// make them.
struct ShellControls {
    QTabWidget *tabOptions = nullptr;
    QWidget *databaseTab = nullptr; // the Options page's "Database" tab (TabPic1_4)
    QTabWidget *vsTabTools = nullptr;
    QWidget *commSetupPane = nullptr; // the "Comm. Setup" tabs' pane, its first row free
    QGroupBox *upgradeFrame = nullptr; // Frame_24 "Upgrade Control Module Flash"
    QPushButton *cmdFlashUpgrade = nullptr; // put into the frame by the firmware download
    QPushButton *cmdTechSupport = nullptr;
    QPushButton *cmdVersion = nullptr;
    QWidget *picTechSupport = nullptr;
};

// The pages as the shell lays them out: captions, frames, the controls the shell works with,
// and what each does when shown and painted. The subsystems that own a page's behaviour fill its
// tabs, or hand the main window a page of their own (PageSource) in its place.
// pic_0: the subsystems' read-out frames in their cells, the product line below.
SkeletonPage::Behaviour buildMainPage(QWidget *pic, std::vector<MainReadout> readouts);
// The Options and the Tools page's "Comm. Setup" tabs show one pane, made by the Tools page.
// pic_2: tabOptions "Database" | "Comm. Setup"
SkeletonPage::Behaviour buildOptionsPage(QWidget *pic, SharedPane &commSetup, ShellControls &controls);
// pic_3: vsTabTools "Video Options" | "Aspect Ratio" | "Comm. Setup"
SkeletonPage::Behaviour buildToolsPage(QWidget *pic, SharedPane &commSetup, ShellControls &controls);
// pic_6: picture, Tech. Support panel, versions
SkeletonPage::Behaviour buildHelpPage(QWidget *pic, ShellControls &controls);

// The status bar's panels: Stat_1 messages, Stat_2 the current file, the lamp `makeLamp` makes,
// SoftName.
struct StatusPanels {
    QLabel *Stat[2] = {};
    QLabel *SoftName = nullptr;
};
StatusPanels buildStatusPanels(QWidget *bar, const std::function<QWidget *()> &makeLamp);

} // namespace jvane
