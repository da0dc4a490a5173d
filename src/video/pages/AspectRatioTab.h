#pragma once

#include "ui/Page.h"

#include <QWidget>

class QGroupBox;

namespace jvane {

class AspectPanel;
class ErrorReporter;
class VideoSettings;

// The "Aspect Ratio" tab of the Tools page: "Input Video Aspect Ratio" (Frame_22) above "Output
// Video Aspect Ratio" (Frame_21).
class AspectRatioTab : public QWidget, public Page {
    Q_OBJECT
public:
    AspectRatioTab(VideoSettings &video, ErrorReporter &errors, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void paint(const ColorValues &colors) override;

    AspectPanel *input() const { return input_; }
    AspectPanel *output() const { return output_; }
    QGroupBox *inputFrame() const { return inputFrame_; }    // Frame_22
    QGroupBox *outputFrame() const { return outputFrame_; }  // Frame_21

private:
    AspectPanel *input_ = nullptr;
    AspectPanel *output_ = nullptr;
    QGroupBox *inputFrame_ = nullptr;
    QGroupBox *outputFrame_ = nullptr;
};

} // namespace jvane
