#pragma once

#include <QPalette>
#include <QProxyStyle>

#include <deque>

namespace jvane {

// Fusion, so the schemes' button colours show on every platform, with one difference: a button
// is drawn through the first palette seen with the same colours. Fusion keeps its button
// pictures under the palette's identity, which every change of colour renews; the panel moves
// its highlight from button to button all the time (the control-mode buttons on every switch,
// a standard's button whenever another is chosen), so each repaint left pictures behind that no
// later paint would find again, until the picture cache's 10 MB were full.
class PanelStyle : public QProxyStyle {
public:
    PanelStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // The palette buttons of these colours are drawn with: the same object for equal colours.
    const QPalette &sharedPalette(const QPalette &palette) const;

private:
    // Few colour sets ever occur (the schemes' colours, enabled or not); the oldest goes first
    // should more turn up.
    static constexpr size_t MaxPalettes = 64;
    mutable std::deque<QPalette> palettes_;
};

// The panel's style for the whole application.
void applyPanelStyle();

} // namespace jvane
