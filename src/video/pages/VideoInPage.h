#pragma once

#include "ui/Page.h"

#include <QWidget>

#include <array>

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
    // The frames of the input standards: 0 "HD Video", 1 "SD Video", 2 "Analog Video".
    QGroupBox *standardFrame(int index) const { return standardFrames_.at(size_t(index)); }
    RgbPanel *rgbPanel() const { return rgbPanel_; }

private:
    const PanelState &state_;
    VideoSettings &video_;
    QGroupBox *rgbFrame_ = nullptr;
    std::array<QGroupBox *, 3> standardFrames_{};
    RgbPanel *rgbPanel_ = nullptr;
};

} // namespace jvane
