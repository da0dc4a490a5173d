/*
 * Builds the RGB input panel: two offset columns, each with a read-out and minus and plus
 * steppers, a row of rate buttons, and an Auto Convert button, all routed to the RgbInput. The
 * read-outs, rate colours and rate enabling are reloaded from the RgbInput whenever it signals a
 * display change.
 */
#include "video/pages/RgbPanel.h"

#include "common/Guarded.h"
#include "ui/ButtonArray.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"
#include "video/RgbInput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

using namespace pagekit;

RgbPanel::RgbPanel(RgbInput &rgb, ErrorReporter &errors, QWidget *parent) : QWidget(parent), rgb_(rgb)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto caption = [this](const QString &name, const QString &text) {
        QLabel *l = label(this, name, text);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    layout->addWidget(caption(QStringLiteral("lblRGBOffset"), QStringLiteral("Offset")));

    auto *offsets = new QGridLayout;
    // Each call fills two grid columns starting at `at`. The caption and read-out span both, the
    // minus stepper takes `at` and the plus stepper `at + 1`, so H uses columns 0 and 1 and V uses
    // 2 and 3. The read-out is returned so the constructor can keep it.
    const auto column = [&](int at, const QString &axis, const QString &box, const QString &minus,
                            const QString &plus, void (RgbInput::*down)(), void (RgbInput::*up)()) {
        offsets->addWidget(caption(QStringLiteral("lblRGB") + axis, axis), 0, at, 1, 2);
        QLineEdit *shown = readout(this, box);
        shown->setMinimumWidth(60);
        offsets->addWidget(shown, 1, at, 1, 2, Qt::AlignCenter);
        QPushButton *m = button(this, minus, QStringLiteral("-"));
        QPushButton *p = button(this, plus, QStringLiteral("+"));
        // The panel's RGB input by a pointer of its own: `this` as the builder lambda holds it by
        // reference lives on the constructor's stack, gone by the time a stepper is clicked.
        RgbInput *rgb = &rgb_;
        // The member-function pointers are captured by value, so each stepper calls its own
        // RgbInput method.
        connect(m, &QPushButton::clicked, this, [rgb, down] { (rgb->*down)(); });
        connect(p, &QPushButton::clicked, this, [rgb, up] { (rgb->*up)(); });
        offsets->addWidget(m, 2, at);
        offsets->addWidget(p, 2, at + 1);
        return shown;
    };
    txtRGBH_ = column(0, QStringLiteral("H"), QStringLiteral("txtRGBH"), QStringLiteral("cmdRGBHM"),
                      QStringLiteral("cmdRGBHP"), &RgbInput::cmdRGBHM_Click, &RgbInput::cmdRGBHP_Click);
    txtRGBV_ = column(2, QStringLiteral("V"), QStringLiteral("txtRGBV"), QStringLiteral("cmdRGBVM"),
                      QStringLiteral("cmdRGBVP"), &RgbInput::cmdRGBVM_Click, &RgbInput::cmdRGBVP_Click);
    layout->addLayout(offsets);

    layout->addWidget(caption(QStringLiteral("lblRGBRate"), QStringLiteral("Rate")));
    std::vector<ButtonArray::Entry> rates;
    for (int i = 0; i < RgbInput::RateCount; ++i)
        rates.push_back({i, RgbInput::rateCaption(i)});
    rates_ = new ButtonArray(QStringLiteral("cmdConvRate"), rates, this, errors);
    rates_->onClick([this](int index) { rgb_.cmdConvRate_Click(index); });
    auto *rateRow = new QHBoxLayout;
    // Index 2 is added first, so the rate buttons run 2, 1, 0 from left to right.
    for (const int index : {2, 1, 0})
        rateRow->addWidget(rates_->button(index));
    layout->addLayout(rateRow);

    QPushButton *autoConvert = button(this, QStringLiteral("cmdAutoConvert"), QStringLiteral("Auto Convert"));
    connect(autoConvert, &QPushButton::clicked, this, [this] { rgb_.cmdAutoConvert_Click(); });
    layout->addWidget(autoConvert);

    connect(&rgb_, &RgbInput::displayChanged, this, &RgbPanel::refresh);
    // refresh runs once so the read-outs and rates match the RgbInput before the first change
    // signal.
    refresh();
}

void RgbPanel::showFor(QWidget *frame, const QString &inFormat)
{
    // Only the visibility of the given frame changes; the panel itself is left as it is.
    frame->setVisible(RgbInput::isRgbCode(inFormat));
}

void RgbPanel::refresh()
{
    guarded(
        [this] {
            txtRGBH_->setText(rgb_.txtRGBH());
            txtRGBV_->setText(rgb_.txtRGBV());
            // Each rate button takes both its colour and its enabled state from the RgbInput; an
            // AppError raised while refreshing goes to the RgbInput's onError.
            for (const int i : rates_->indices()) {
                setBackColor(rates_->button(i), rgb_.rateColor(i));
                rates_->button(i)->setEnabled(rgb_.rateEnabled(i));
            }
        },
        [this](const AppError &e) { rgb_.onError(e); });
}

} // namespace jvane
