#pragma once

#include "ui/Page.h"

#include <QWidget>

class QGroupBox;

namespace jvane {

class ErrorReporter;
class RgbPanel;
class VideoSettings;
struct PanelState;

// The Video IN page (8): the "HD Video", "SD Video" and "Analog Video" frames of the input
// standards, and inside "Analog Video" the RGB panel (Frame_9), shown only while the input is RGB.
class VideoInPage : public QWidget, public Page {
    Q_OBJECT
public:
    VideoInPage(const PanelState &state, VideoSettings &video, ErrorReporter &errors, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void shown() override;
    void paint(const ColorValues &colors) override;

    QGroupBox *rgbFrame() const { return rgbFrame_; }
    RgbPanel *rgbPanel() const { return rgbPanel_; }

private:
    const PanelState &state_;
    VideoSettings &video_;
    QGroupBox *rgbFrame_ = nullptr;
    RgbPanel *rgbPanel_ = nullptr;
};

} // namespace jvane
