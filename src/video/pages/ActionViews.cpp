#include "video/pages/ActionViews.h"

#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"
#include "video/ConverterActions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

namespace {

void draw(QPushButton *b, const ButtonLook &look)
{
    b->setText(look.caption);
    b->setEnabled(look.enabled);
    if (!look.color.isEmpty())
        setBackColor(b, look.color);
}

// One frame of four or eight preset buttons, in index order.
QGroupBox *presetFrame(QWidget *parent, const QString &name, const QString &caption, int from, int to,
                       ConverterActions &actions, ErrorReporter &errors)
{
    QGroupBox *frame = pagekit::namedFrame(parent, name, caption);
    auto *row = new QGridLayout(frame);
    for (int i = from; i <= to; ++i) {
        QPushButton *b = actionButton(frame, pagekit::indexed(QStringLiteral("cmdPreset"), i), actions.controls(),
                                      actions.controls().cmdPreset[size_t(i)],
                                      [&actions, i] { actions.cmdPreset_Click(i); }, errors);
        row->addWidget(b, (i - from) / 4, (i - from) % 4);
    }
    return frame;
}

} // namespace

QPushButton *actionButton(QWidget *parent, const QString &name, ActionControls &controls, const ButtonLook &look,
                          std::function<void()> handler, ErrorReporter &errors)
{
    QPushButton *b = pagekit::button(parent, name, look.caption);
    draw(b, look);
    QObject::connect(&controls, &ActionControls::displayChanged, b, [b, &look] { draw(b, look); });
    QObject::connect(b, &QPushButton::clicked, b, [handler = std::move(handler), &errors] {
        guarded(handler, [&errors](const AppError &e) { errors.HandleError(e); });
    });
    return b;
}

SourceVideoFrame::SourceVideoFrame(ConverterActions &actions, ErrorReporter &errors, QWidget *parent)
    : QGroupBox(QStringLiteral("Source Video"), parent), controls_(actions.controls())
{
    setObjectName(QStringLiteral("fraSourceVideo"));
    ActionControls &c = controls_;
    pattern_ = actionButton(this, QStringLiteral("cmdPattern"), c, c.cmdPattern,
                            [&actions] { actions.patterns().cmdPattern_Click(); }, errors);
    freeze_ = actionButton(this, QStringLiteral("cmdFreeze"), c, c.cmdFreeze,
                           [&actions] { actions.tools().cmdFreeze_Click(); }, errors);
    reset_ = actionButton(this, QStringLiteral("cmdReset_1"), c, c.cmdResetTools,
                          [&actions] { actions.cmdReset_Click(1); }, errors);
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("cmbPattern"));
    list_->setEditable(false);
    list_->addItems(c.patternNames);
    // Only the operator's choice sends a pattern: the program's own text raises nothing.
    connect(list_, &QComboBox::activated, this, [this, &actions, &errors](int index) {
        const QString text = list_->itemText(index);
        guarded([&] { actions.patterns().cmbPattern_Click(text); },
                [&errors](const AppError &e) { errors.HandleError(e); });
    });
    connect(&c, &ActionControls::displayChanged, this, &SourceVideoFrame::refresh);

    grid_ = new QGridLayout(this);
    grid_->addWidget(pattern_, 0, 0);
    grid_->addWidget(list_, 0, 1);
    grid_->addWidget(freeze_, 1, 0);
    grid_->addWidget(reset_, 2, 1);
    refresh();
}

void SourceVideoFrame::placeInitialize(QWidget *cmdInitialize)
{
    cmdInitialize->setParent(this);
    grid_->addWidget(cmdInitialize, 2, 0);
}

void SourceVideoFrame::refresh()
{
    const QSignalBlocker quiet(list_);
    list_->setEnabled(controls_.patternListEnabled);
    const int index = list_->findText(controls_.patternText);
    list_->setCurrentIndex(index);
}

ZoomPresetsPage::ZoomPresetsPage(ConverterActions &actions, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pic_4"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(presetFrame(this, QStringLiteral("fraSaveZoomPresets"), QStringLiteral("Save Zoom Presets"), 16,
                                  23, actions, errors));
    column->addWidget(presetFrame(this, QStringLiteral("fraRecallZoomPresets"),
                                  QStringLiteral("Recall Zoom Presets"), 8, 15, actions, errors));
    column->addStretch();
}

HardwarePresetPanel::HardwarePresetPanel(ConverterActions &actions, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HardwarePresetPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(presetFrame(this, QStringLiteral("fraSaveHardwarePresets"),
                                  QStringLiteral("Save Hardware Presets"), 0, 3, actions, errors));
    column->addWidget(presetFrame(this, QStringLiteral("fraRecallHardwarePresets"),
                                  QStringLiteral("Recall Hardware Presets"), 4, 7, actions, errors));
}

} // namespace jvane
