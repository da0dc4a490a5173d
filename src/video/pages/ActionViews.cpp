/*
 * Builds the widgets that show ActionControls. bindActionButton draws a ButtonLook onto a button,
 * redraws it on every displayChanged and runs clicks through guarded() so that errors reach the
 * ErrorReporter. fillPresetFrame lays out a range of preset buttons in a grid. SourceVideoControls
 * puts together the pattern, freeze and reset controls and keeps the pattern list in step with the
 * controls' pattern text and enabled flag.
 */
#include "video/pages/ActionViews.h"

#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"
#include "video/ConverterActions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace jvane {

namespace {

void draw(QPushButton *b, const ButtonLook &look)
{
    b->setText(look.caption);
    b->setEnabled(look.enabled);
    // An empty colour leaves the button's current back colour alone instead of clearing it.
    if (!look.color.isEmpty())
        setBackColor(b, look.color);
}

} // namespace

void bindActionButton(QPushButton *b, ActionControls &controls, const ButtonLook &look, std::function<void()> handler,
                      ErrorReporter &errors)
{
    draw(b, look);
    // The look is captured by reference and must outlive the button; each redraw reads its current
    // caption, enabled flag and colour. Using the button as the context object drops the
    // connection when the button is destroyed.
    QObject::connect(&controls, &ActionControls::displayChanged, b, [b, &look] { draw(b, look); });
    // The handler is moved into the slot. Any AppError it throws goes to HandleError instead of
    // leaving the click.
    QObject::connect(b, &QPushButton::clicked, b, [handler = std::move(handler), &errors] {
        guarded(handler, [&errors](const AppError &e) { errors.HandleError(e); });
    });
}

QPushButton *actionButton(QWidget *parent, const QString &name, ActionControls &controls, const ButtonLook &look,
                          std::function<void()> handler, ErrorReporter &errors)
{
    QPushButton *b = pagekit::button(parent, name, look.caption);
    bindActionButton(b, controls, look, std::move(handler), errors);
    return b;
}

std::vector<QPushButton *> fillPresetFrame(QGroupBox *frame, int from, int to, ConverterActions &actions,
                                           ErrorReporter &errors)
{
    std::vector<QPushButton *> buttons;
    auto *grid = new QGridLayout(frame);
    for (int i = from; i <= to; ++i) {
        QPushButton *b = actionButton(frame, pagekit::indexed(QStringLiteral("cmdPreset"), i), actions.controls(),
                                      actions.controls().cmdPreset[size_t(i)],
                                      [&actions, i] { actions.cmdPreset_Click(i); }, errors);
        b->setMinimumSize(100, 30);
        // Buttons fill columns of four rows. For example, with from 8, buttons 8..11 go down
        // column 0 and button 13 sits at row 1, column 1.
        grid->addWidget(b, (i - from) % 4, (i - from) / 4);
        buttons.push_back(b);
    }
    // The stretch below the fourth row keeps the buttons packed at the top of the frame.
    grid->setRowStretch(4, 1);
    return buttons;
}

SourceVideoControls::SourceVideoControls(ConverterActions &actions, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent), controls_(actions.controls())
{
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
    // The list is filled once, from the controls' pattern names.
    list_->addItems(c.patternNames);
    // Only the operator's choice sends a pattern: the text the program sets raises nothing.
    connect(list_, &QComboBox::activated, this, [this, &actions, &errors](int index) {
        // The text is read from the chosen item, so the handler gets the operator's pick even if
        // the current index is changed later.
        const QString text = list_->itemText(index);
        guarded([&] { actions.patterns().cmbPattern_Click(text); },
                [&errors](const AppError &e) { errors.HandleError(e); });
    });
    // Any change to the controls re-syncs the list's enabled state and its shown text.
    connect(&c, &ActionControls::displayChanged, this, &SourceVideoControls::refresh);

    for (QPushButton *b : {pattern_, freeze_, reset_})
        b->setMinimumSize(110, 30);
    list_->setMinimumWidth(150);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(pattern_, 0, 0);
    grid->addWidget(list_, 0, 1);
    grid->addWidget(freeze_, 1, 0);
    grid->addWidget(reset_, 2, 0);
    grid->setRowStretch(3, 1);
    refresh();
}

void SourceVideoControls::refresh()
{
    // Signals stay blocked while the list is set from the controls, so these programmatic changes
    // emit nothing from the combo box.
    const QSignalBlocker quiet(list_);
    list_->setEnabled(controls_.patternListEnabled);
    // findText gives -1 for a text that is not in the list, which leaves the list with no current
    // item.
    list_->setCurrentIndex(list_->findText(controls_.patternText));
}

} // namespace jvane
