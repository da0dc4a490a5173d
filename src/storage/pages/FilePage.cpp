/*
 * Builds the File page: a row of five cmdFile buttons above five panels stacked in one place, one
 * visible at a time. A click goes to cmdFile_Click, which runs an installed handler or else
 * showPanel. showPanel highlights the button, shows the matching panel, records panelShown_ and
 * lets followPanel decide the keyboard. The Options panel gets three colour-scheme radio buttons,
 * the read-back button and an empty slot. The Default panel gets two frames for hardware presets,
 * and the first three panels get only empty layouts for the settings storage to fill.
 */
#include "storage/pages/FilePage.h"

#include "common/AppError.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "ui/ButtonArray.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jvane {

using namespace pagekit;

FilePage::FilePage(PanelState &state, ErrorReporter &errors, std::function<void(bool)> showKeyboard,
                   QWidget *parent)
    : QWidget(parent), state_(state), errors_(errors), showKeyboard_(std::move(showKeyboard))
{
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // Five buttons with indices 0 to 4; onClick passes that index to cmdFile_Click.
    cmdFile_ = new ButtonArray(QStringLiteral("cmdFile"),
                               ButtonArray::range(0, 4, {QStringLiteral("Open"), QStringLiteral("Save"),
                                                         QStringLiteral("Delete"), QStringLiteral("Options"),
                                                         QStringLiteral("Default")}),
                               this, errors_);
    cmdFile_->setScheme(&ColorValues::FileColor, &ColorValues::FileSelectedColor);
    cmdFile_->onClick([this](int index) { cmdFile_Click(index); });
    // The fixed minimum width and the trailing stretch keep the buttons packed to the left.
    for (QPushButton *b : cmdFile_->buttons()) {
        b->setMinimumWidth(100);
        row->addWidget(b);
    }
    row->addStretch();
    layout->addLayout(row);

    auto *stack = new QGridLayout;
    // All five panels share grid cell 0,0, so they overlap and showPanel's visibility choice
    // decides which is seen; each starts hidden until showPanel runs.
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QWidget(this);
        panels_[i]->setObjectName(indexed(QStringLiteral("pic"), 201 + i));
        panels_[i]->hide();
        stack->addWidget(panels_[i], 0, 0);
    }
    layout->addLayout(stack, 1);

    // Options: the colour schemes, the read-back button and the Change Version slot.
    QWidget *options = panels_[3];
    auto *o = new QGridLayout(options);
    QGroupBox *schemes = namedFrame(options, QStringLiteral("fraColors"), QStringLiteral("Colors"));
    auto *s = new QVBoxLayout(schemes);
    // One group makes the three scheme buttons exclusive; their group ids 0 to 2 match the index
    // optColorsClicked sends.
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optColors_[i] = new QRadioButton(QStringLiteral("Color %1").arg(i + 1), schemes);
        optColors_[i]->setObjectName(indexed(QStringLiteral("optColors"), i));
        group->addButton(optColors_[i], i);
        s->addWidget(optColors_[i]);
        connect(optColors_[i], &QRadioButton::clicked, this, [this, i] { Q_EMIT optColorsClicked(i); });
    }
    // setChecked does not emit clicked, so marking scheme 0 here sends no optColorsClicked.
    optColors_[0]->setChecked(true);
    o->addWidget(schemes, 0, 0, Qt::AlignTop);
    cmdReadRemote_ = button(options, QStringLiteral("cmdReadRemote"), QStringLiteral("Read Box Parameters"));
    o->addWidget(cmdReadRemote_, 1, 0, Qt::AlignTop | Qt::AlignLeft);
    changeVersionSlot_ = new QWidget(options);
    changeVersionSlot_->setObjectName(QStringLiteral("ChangeVersionSlot"));
    // The slot's layout has zero margins, so what is added to it sits flush with the slot.
    new QVBoxLayout(changeVersionSlot_);
    changeVersionSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    o->addWidget(changeVersionSlot_, 0, 1, 2, 1, Qt::AlignTop);
    // Stretching the third column and row keeps the scheme frame, button and slot at the top left.
    o->setColumnStretch(2, 1);
    o->setRowStretch(2, 1);

    // Default: the converter's hardware presets.
    QWidget *defaults = panels_[4];
    auto *d = new QHBoxLayout(defaults);
    for (const char *caption : {"Recall Hardware Presets", "Save Hardware Presets"}) {
        // The frame's object name is "fra" plus the caption without spaces, for example
        // "fraSaveHardwarePresets"; the caption's first letter, 'S' or not, picks the member it is
        // stored in.
        QGroupBox *f = namedFrame(defaults, QStringLiteral("fra") + QString::fromLatin1(caption).remove(QLatin1Char(' ')),
                                  QLatin1String(caption));
        f->setMinimumSize(220, 200);
        d->addWidget(f, 0, Qt::AlignTop);
        (caption[0] == 'S' ? saveHardwarePresets_ : recallHardwarePresets_) = f;
    }
    d->addStretch();

    // The Open, Save and Delete panels get only an empty vertical layout here.
    for (int i = 0; i < 3; ++i)
        new QVBoxLayout(panels_[i]);
}

QPushButton *FilePage::cmdFile(int index) const
{
    return cmdFile_->button(index);
}

void FilePage::paint(const ColorValues &colors)
{
    cmdFile_->paint(colors);
    for (QPushButton *b : panelButtons_)
        setBackColor(b, colors.ButtonColor);
}

QWidget *FilePage::panel(int index) const
{
    // An index outside 0 to 4 gives nullptr instead of reading past the array.
    return index >= 0 && index < 5 ? panels_[index] : nullptr;
}

QRadioButton *FilePage::optColors(int index) const
{
    return index >= 0 && index < 3 ? optColors_[index] : nullptr;
}

void FilePage::cmdFile_Click(int index)
{
    // With a handler installed, showPanel is not called from here.
    if (handler_)
        handler_(index);
    else
        showPanel(index);
}

void FilePage::showPanel(int index)
{
    // Raises with "cmdFile_Click" as its source, the handler that clicks arrive through.
    if (index < 0 || index > 4)
        throw AppError::subscriptOutOfRange(QStringLiteral("cmdFile_Click"));
    cmdFile_->select(index, state_.colors);
    // Exactly one panel is visible afterwards.
    for (int i = 0; i < 5; ++i)
        panels_[i]->setVisible(i == index);
    // Stored before followPanel, which reads it.
    panelShown_ = index;
    followPanel();
    Q_EMIT panelShown(index);
}

void FilePage::setDeleteKeyboard(bool wanted)
{
    // The keyboard follows the new wish at once, through followPanel.
    deleteKeyboard_ = wanted;
    followPanel();
}

void FilePage::followPanel()
{
    // Does nothing without a keyboard callback, or while the page is not visible within its
    // window.
    if (!showKeyboard_ || !isVisibleTo(window()))
        return;
    // True for Save (1) and Options (3), and for Delete (2) only when deleteKeyboard_ is set;
    // Open, Default and the starting -1 give false.
    showKeyboard_(panelShown_ == 1 || panelShown_ == 3 || (panelShown_ == 2 && deleteKeyboard_));
}

} // namespace jvane
