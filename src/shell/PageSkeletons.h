#pragma once

#include "ui/Page.h"

#include <functional>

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

// The pages as the shell lays them out: captions, frames, the controls the shell works with,
// and what each does when shown and painted. The subsystems that own a page's behaviour fill its
// frames, or hand the main window a page of their own (PageSource) in its place.
SkeletonPage::Behaviour buildMainPage(QWidget *pic);      // pic_0: the read-outs
SkeletonPage::Behaviour buildOptionsPage(QWidget *pic);   // pic_2: tabOptions "Database" | "Comm. Setup"
SkeletonPage::Behaviour buildToolsPage(QWidget *pic);     // pic_3: vsTabTools "Video Options" | "Aspect Ratio" | "Comm. Setup"
SkeletonPage::Behaviour buildPresetsPage(QWidget *pic);   // pic_4
SkeletonPage::Behaviour buildHelpPage(QWidget *pic);      // pic_6: picture, Tech. Support panel, versions

} // namespace jvane
