#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <map>
#include <optional>

namespace jvane {

struct ColorValues;

// How one button looks: its caption, whether it takes clicks, its back colour (a scheme text).
struct ButtonLook {
    QString caption;
    bool enabled = true;
    QString color;
};

// What the standard, framing and genlock controls show, kept apart from their widgets: the
// logic writes it, the pages and the Main page's read-outs draw it on displayChanged().
class VideoControls : public QObject {
    Q_OBJECT
public:
    VideoControls();

    std::map<int, ButtonLook> vidIn;    // cmdVidIn by format code
    std::map<int, ButtonLook> vidOut;   // cmdVidOut by format code
    ButtonLook hdClock;                 // cmdHDClock
    std::array<ButtonLook, 4> inFrame;  // cmdInFrame(1..3); [0] unused
    std::array<ButtonLook, 4> outFrame; // cmdOutFrame(1..3); [0] unused
    std::array<ButtonLook, 10> phase;   // cmdPhase(0..9)
    std::array<ButtonLook, 3> genlock;  // cmdGenlock(0..2)
    std::array<ButtonLook, 2> rgbHdSync;
    ButtonLook initialize;              // cmdInitialize

    // Main page read-outs.
    QString lblVidIn;
    QString lblVidOut;
    QString txtFrameIn;
    QString txtFrameOut;
    QString txtPhase;
    // The RGB input panel of the Video IN page (shown only while the input is RGB).
    bool rgbPanelShown = false;

    // Selection memory: the button of each group painted in its selected colour.
    int SelectedInFormat = 0;
    int SelectedOutFormat = 0;
    int SelectedInFrame = 1;
    int SelectedOutFrame = 1;
    int SelectedPhase = 0;
    int SelectedGenlock = 0;

    // Every button in its scheme colour, the remembered selections in the selected one.
    void paint(const ColorValues &colors);

    void changed() { Q_EMIT displayChanged(); }
    // Initialize and the RGB HD sync buttons stand still while test patterns are on.
    void setPatternLocked(bool locked)
    {
        initialize.enabled = !locked;
        for (ButtonLook &sync : rgbHdSync)
            sync.enabled = !locked;
        changed();
    }

Q_SIGNALS:
    void displayChanged();
};

// Framing read-out: 1 " Field", 2 "Frame", 3 " 3 / 2"; none for any other code (the box
// keeps its text).
std::optional<QString> framingText(int framing);

} // namespace jvane
