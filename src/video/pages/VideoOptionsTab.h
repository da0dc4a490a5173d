#pragma once

#include "ui/Page.h"

#include <QWidget>

class QGroupBox;

namespace jvane {

class ConverterActions;
class ErrorReporter;
class SourceVideoControls;
class VideoFormat;
class VideoOptionsPanel;

// The Tools page's "Video Options" tab: "Source Video" (test pattern, freeze, reset) and beside
// it the genlock, RGB HD sync and Initialize controls.
class VideoOptionsTab : public QWidget, public Page {
    Q_OBJECT
public:
    VideoOptionsTab(VideoFormat &video, ErrorReporter &errors, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void paint(const ColorValues &colors) override;

    VideoOptionsPanel *optionsPanel() const { return options_; }
    // The "Source Video" controls, once the converter's actions stand.
    void placeSourceVideo(ConverterActions &actions, ErrorReporter &errors);

private:
    QGroupBox *source_;
    VideoOptionsPanel *options_;
    SourceVideoControls *sourceControls_ = nullptr;
};

} // namespace jvane
