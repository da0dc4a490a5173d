/*
 * Builds the starting look of the standard, framing, phase, genlock, sync and Initialize buttons,
 * and recolours them from a colour scheme. The logic elsewhere sets the Selected* fields; paint()
 * reads them to pick the one highlighted button in each group, then emits displayChanged once so
 * the pages redraw.
 */
#include "video/VideoControls.h"

#include "common/ColorValues.h"
#include "wire/VideoStandards.h"

namespace jvane {

VideoControls::VideoControls()
{
    for (const FormatInfo &f : Formats) {
        // Every entry of the Formats table gets an input and an output look under its format code,
        // with the table's start-up enabled flag; the colour stays empty until the first paint().
        vidIn[f.code] = {QString::fromLatin1(f.inCaption), f.inEnabledAtStart, {}};
        vidOut[f.code] = {outputCaption(f.code, 0), f.outEnabledAtStart, {}};
    }
    // The design-time caption; the first push brings it in line with the clock in force.
    hdClock.caption = QString::fromLatin1(HdClockSlowCaption);
    // Slot 0 is a blank filler so that framing codes 1..3 index the captions directly; the loops
    // never read it.
    const char *frames[] = {"", "Field", "Frame", "3/2"};
    for (int i = 1; i <= 3; ++i) {
        inFrame[size_t(i)].caption = QString::fromLatin1(frames[i]);
        outFrame[size_t(i)].caption = QString::fromLatin1(frames[i]);
    }
    for (int i = 0; i < 10; ++i)
        phase[size_t(i)].caption = QString::number(i);
    genlock = {{{QStringLiteral("Free Run"), true, {}},
                {QStringLiteral("Input Video"), true, {}},
                {QStringLiteral("Ext. Video"), true, {}}}};
    rgbHdSync = {{{QStringLiteral("Bi-level"), true, {}}, {QStringLiteral("Tri-level"), true, {}}}};
    initialize.caption = QStringLiteral("Initialize");
}

void VideoControls::paint(const ColorValues &c)
{
    // Only the format whose code equals SelectedInFormat takes the selected colour; if no format
    // has that code, none is highlighted.
    for (auto &[code, look] : vidIn)
        look.color = code == SelectedInFormat ? c.FormatSelectedColor : c.FormatColor;
    for (auto &[code, look] : vidOut)
        look.color = code == SelectedOutFormat ? c.FormatSelectedColor : c.FormatColor;
    for (int i = 1; i <= 3; ++i) {
        inFrame[size_t(i)].color = i == SelectedInFrame ? c.OptionSelectedColor : c.OptionColor;
        outFrame[size_t(i)].color = i == SelectedOutFrame ? c.OptionSelectedColor : c.OptionColor;
    }
    for (int i = 0; i < 10; ++i)
        phase[size_t(i)].color = i == SelectedPhase ? c.OptionSelectedColor : c.OptionColor;
    for (int i = 0; i < 3; ++i)
        genlock[size_t(i)].color = i == SelectedGenlock ? c.ControlSelectedColor : c.ControlColor;
    // The sync buttons and Initialize have no selection memory, so they always take the plain
    // option colour.
    for (ButtonLook &b : rgbHdSync)
        b.color = c.OptionColor;
    initialize.color = c.OptionColor;
    // One signal after every group is coloured, so the views redraw once per paint() instead of
    // once per button.
    changed();
}

std::optional<QString> framingText(int framing)
{
    switch (framing) {
    case 1:
        return QStringLiteral(" Field");
    case 2:
        return QStringLiteral("Frame");
    case 3:
        return QStringLiteral(" 3 / 2");
    default:
        return std::nullopt;
    }
}

} // namespace jvane
