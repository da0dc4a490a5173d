#include "video/pages/RgbPanel.h"

#include "common/Guarded.h"
#include "common/WidgetColors.h"
#include "video/RgbInput.h"
#include "video/pages/ViewKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

using namespace videoview;

RgbPanel::RgbPanel(RgbInput &rgb, QWidget *parent) : QWidget(parent), rgb_(rgb)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(this, QStringLiteral("lblRGBOffset"), QStringLiteral("Offset")));

    auto *offsets = new QGridLayout;
    const auto column = [&](int at, const QString &caption, const QString &box, const QString &minus,
                            const QString &plus, void (RgbInput::*down)(), void (RgbInput::*up)()) {
        offsets->addWidget(label(this, QStringLiteral("lblRGB") + caption, caption), 0, at, 1, 2);
        QLineEdit *readout = videoview::readout(this, box, 60);
        offsets->addWidget(readout, 1, at, 1, 2, Qt::AlignCenter);
        QPushButton *m = button(this, minus, QStringLiteral("-"));
        QPushButton *p = button(this, plus, QStringLiteral("+"));
        connect(m, &QPushButton::clicked, this, [this, down] { (rgb_.*down)(); });
        connect(p, &QPushButton::clicked, this, [this, up] { (rgb_.*up)(); });
        offsets->addWidget(m, 2, at);
        offsets->addWidget(p, 2, at + 1);
        return readout;
    };
    txtRGBH_ = column(0, QStringLiteral("H"), QStringLiteral("txtRGBH"), QStringLiteral("cmdRGBHM"),
                      QStringLiteral("cmdRGBHP"), &RgbInput::cmdRGBHM_Click, &RgbInput::cmdRGBHP_Click);
    txtRGBV_ = column(2, QStringLiteral("V"), QStringLiteral("txtRGBV"), QStringLiteral("cmdRGBVM"),
                      QStringLiteral("cmdRGBVP"), &RgbInput::cmdRGBVM_Click, &RgbInput::cmdRGBVP_Click);
    layout->addLayout(offsets);

    layout->addWidget(label(this, QStringLiteral("lblRGBRate"), QStringLiteral("Rate")));
    auto *rates = new QHBoxLayout;
    for (const int index : {2, 1, 0}) {
        QPushButton *b = arrayButton(this, QStringLiteral("cmdConvRate"), index, RgbInput::rateCaption(index));
        connect(b, &QPushButton::clicked, this, [this, index] { rgb_.cmdConvRate_Click(index); });
        rates_[size_t(index)] = b;
        rates->addWidget(b);
    }
    layout->addLayout(rates);

    QPushButton *autoConvert = button(this, QStringLiteral("cmdAutoConvert"), QStringLiteral("Auto Convert"));
    connect(autoConvert, &QPushButton::clicked, this, [this] { rgb_.cmdAutoConvert_Click(); });
    layout->addWidget(autoConvert);

    connect(&rgb_, &RgbInput::displayChanged, this, &RgbPanel::refresh);
    refresh();
}

void RgbPanel::showFor(QWidget *frame, const QString &inFormat)
{
    frame->setVisible(RgbInput::isRgbCode(inFormat));
}

void RgbPanel::refresh()
{
    guarded(
        [this] {
            txtRGBH_->setText(rgb_.txtRGBH());
            txtRGBV_->setText(rgb_.txtRGBV());
            for (int i = 0; i < RgbInput::RateCount; ++i) {
                setBackColor(rates_[size_t(i)], rgb_.rateColor(i));
                rates_[size_t(i)]->setEnabled(rgb_.rateEnabled(i));
            }
        },
        [this](const AppError &e) { rgb_.onError(e); });
}

} // namespace jvane
