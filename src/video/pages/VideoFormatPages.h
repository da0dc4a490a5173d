#pragma once

#include "ui/ButtonArray.h"
#include "ui/Page.h"

#include <QWidget>

#include <array>
#include <map>
#include <memory>

class QGroupBox;
class QPushButton;

namespace jvane {

class ConverterActions;
class ErrorReporter;
class GeometryControls;
class PresetsPage;
class ReadoutFrame;
class VideoControls;
class VideoFormat;
class VideoInPage;
class VideoOptionsTab;
struct ButtonLook;
struct ColorValues;

// Draws a button as the controls describe it: caption, enabled state, back colour.
void drawButton(QPushButton *button, const ButtonLook &look);

// The standard buttons of one side (cmdVidIn or cmdVidOut), in the "HD Video", "SD Video" and
// "Analog Video" frames of their page.
class StandardButtons : public QObject {
    Q_OBJECT
public:
    enum class Side { Input, Output };
    StandardButtons(Side side, VideoFormat &video, ErrorReporter &errors, const std::array<QGroupBox *, 3> &frames);

    ButtonArray &array() { return *array_; }
    void draw();

private:
    Side side_;
    VideoControls &controls_;
    std::unique_ptr<ButtonArray> array_;
};

// The Video OUT page (9): the output standards, "Output Video", the HD clock divider.
class VideoOutPage : public QWidget, public Page {
    Q_OBJECT
public:
    VideoOutPage(VideoFormat &video, ErrorReporter &errors, QWidget *parent = nullptr);
    QWidget *widget() override { return this; }

    QPushButton *cmdHDClock() const { return hdClock_; }
    StandardButtons &buttons() { return *buttons_; }
    // The frames of the output standards: 0 "HD Video", 1 "SD Video", 2 "Analog Video".
    QGroupBox *standardFrame(int index) const { return frames_.at(size_t(index)); }

private:
    void draw();

    VideoControls &controls_;
    std::array<QGroupBox *, 3> frames_{};
    QPushButton *hdClock_ = nullptr;
    std::unique_ptr<StandardButtons> buttons_;
};

// The Framing page (12): input and output framing, pulse phase, "Ok" and "Auto Framing", and
// the main window's "Cancel", which the window connects.
class FramingPage : public QWidget, public Page {
    Q_OBJECT
public:
    FramingPage(VideoFormat &video, ErrorReporter &errors, QWidget *parent = nullptr);
    QWidget *widget() override { return this; }

    ButtonArray &cmdInFrame() { return *inFrame_; }
    ButtonArray &cmdOutFrame() { return *outFrame_; }
    ButtonArray &cmdPhase() { return *phase_; }
    QPushButton *cmdCancel() const { return cancel_; }
    // The framing arrays take their colours from the controls; "Ok" is a plain button.
    void paint(const ColorValues &colors) override;

private:
    void draw();

    VideoControls &controls_;
    QPushButton *ok_ = nullptr;
    std::unique_ptr<ButtonArray> inFrame_;
    std::unique_ptr<ButtonArray> outFrame_;
    std::unique_ptr<ButtonArray> phase_;
    QPushButton *cancel_ = nullptr;
};

// The Tools page's video controls beside "Source Video": "Output Video Genlock", "RGB HD Input
// Video Sync Type" and "Initialize".
class VideoOptionsPanel : public QWidget {
    Q_OBJECT
public:
    VideoOptionsPanel(VideoFormat &video, ErrorReporter &errors, QWidget *parent = nullptr);

    ButtonArray &cmdGenlock() { return *genlock_; }
    ButtonArray &cmdRGBHDSync() { return *sync_; }
    QPushButton *cmdInitialize() const { return initialize_; }

private:
    void draw();

    VideoControls &controls_;
    std::unique_ptr<ButtonArray> genlock_;
    std::unique_ptr<ButtonArray> sync_;
    QPushButton *initialize_ = nullptr;
};

// The pages of the standards, framing and presets and the Tools page's "Video Options" tab as the
// main window places them, the Main page's video read-outs, and the input buttons placed into the
// Video IN page of the video settings.
class VideoFormatPages : public PageSource {
public:
    // `geometryControls`: the direct zoom bar beside the zoom presets.
    VideoFormatPages(VideoFormat &video, GeometryControls &geometryControls, ErrorReporter &errors);
    ~VideoFormatPages() override;

    std::vector<PageEntry> pages(QWidget *area) override;
    std::vector<MainReadout> mainReadouts(QWidget *mainPage) override;
    // What the converter's actions add to these pages: "Source Video", the zoom presets, "Bump".
    void placeActions(ConverterActions &actions);
    // The input standards into the Video IN page's three frames.
    void placeInputButtons(VideoInPage &page);
    VideoOptionsPanel *optionsPanel(QWidget *parent);
    // The standards a converter model does not offer: their frames leave the Video IN and
    // Video OUT pages (M Vane: input HD and analog, output SD and analog; Kiv2: input HD and SD).
    void hideFramesOfModel(int model);

    VideoOutPage *videoOutPage() const { return out_; }
    FramingPage *framingPage() const { return framing_; }
    StandardButtons *inputButtons() const { return in_.get(); }

private:
    void showReadouts() const;

    VideoFormat &video_;
    GeometryControls &geometryControls_;
    ErrorReporter &errors_;
    VideoOutPage *out_ = nullptr;
    FramingPage *framing_ = nullptr;
    PresetsPage *presets_ = nullptr;
    VideoOptionsTab *options_ = nullptr;
    std::array<std::unique_ptr<ReadoutFrame>, 4> readouts_; // video standard, framing, V and H filter
    std::array<QGroupBox *, 3> inFrames_{};
    std::unique_ptr<StandardButtons> in_;
};

} // namespace jvane
