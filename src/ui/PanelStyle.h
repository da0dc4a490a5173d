#pragma once

#include <QProxyStyle>

namespace jvane {

// Fusion, so the schemes' colours show on every platform, with one difference: a push button's
// ground is drawn flat in exactly its back colour. Fusion would lighten, desaturate and shade it,
// so a caption chosen to read on the scheme's colour could fall short on what is drawn (a grey
// "Med" on the pale bottom of a yellow gradient); and Fusion keeps such pictures under the
// palette's identity, which every move of a highlight renews, so each repaint left pictures
// behind that no later paint would find again.
class PanelStyle : public QProxyStyle {
public:
    PanelStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// The panel's style for the whole application.
void applyPanelStyle();

} // namespace jvane
