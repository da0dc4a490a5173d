#pragma once

// A button's caption as it is drawn: the button grabbed, its ground the colour most pixels of its
// caption's area show (for a push button the inside of its edge, a pressed button's shadow and
// the focus ring left out; for an option or check box the text beside its mark), its caption the
// pixels there that differ from the ground. Smoothed strokes blend the caption's colour with the
// ground along their edges; the caption reads at what the solid part of its strokes reaches,
// taken as the strongest tenth of its pixels, and shows in that pixel's colour.

#include "ui/Contrast.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace jvane::test {

struct DrawnCaption {
    QColor ground;
    QColor caption;
    double contrast = 0;
    int pixels = 0;
};

inline QRect captionArea(QAbstractButton *button)
{
    if (qobject_cast<QPushButton *>(button))
        return button->rect().adjusted(3, 3, -3, -3);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton *>(button);
    return button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                           &option, button);
}

inline DrawnCaption drawnCaption(QAbstractButton *button)
{
    const QImage picture = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = captionArea(button) & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y)];
    DrawnCaption drawn;
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    drawn.ground = QColor(ground);
    std::vector<std::pair<double, QRgb>> strokes;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key() != ground)
            strokes.insert(strokes.end(), size_t(it.value()),
                           {contrastRatio(QColor(it.key()), drawn.ground), it.key()});
    drawn.pixels = int(strokes.size());
    if (!strokes.empty()) {
        std::sort(strokes.begin(), strokes.end());
        const auto &solid = strokes[strokes.size() * 9 / 10];
        drawn.contrast = solid.first;
        drawn.caption = QColor(solid.second);
    }
    return drawn;
}

} // namespace jvane::test
