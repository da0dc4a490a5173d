/*
 * Builds the Change Version panel: a read-only challenge box, two password boxes and a button, in
 * one column. The button stays disabled until both boxes hold text. A click locks the window, runs
 * the checks in change() under guarded, and draws a new challenge unless an AppError ended the
 * attempt. A number that passes every check updates ModuleConfig and is handed to the store
 * callback.
 */
#include "shell/ChangeVersionWidget.h"

#include "common/WindowBusy.h"
#include "common/AppError.h"
#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/PanelState.h"
#include "shell/ChangeVersionCodes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jvane {

namespace {

// Configurations the panel knows: every combination of the five module bits.
constexpr int HighestConfiguration = 31;

// Both entry boxes echo as passwords; txt204a accepts up to 50 characters and txt204b up to 30.
QLineEdit *codeBox(QWidget *parent, const char *name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(maxLength);
    return box;
}

} // namespace

ChangeVersionWidget::ChangeVersionWidget(PanelState &state, const ChangeVersionCodes &codes,
                                         RandomSource &random, Dialogs &dialogs, ErrorReporter &errors,
                                         WindowBusy &window, std::function<void(int)> storeJvaneVersion,
                                         QWidget *parent)
    : QWidget(parent), state_(state), codes_(codes), random_(random), dialogs_(dialogs),
      errors_(errors), window_(window), storeJvaneVersion_(std::move(storeJvaneVersion)),
      txt204a_(codeBox(this, "txt204a", 50)), txt204b_(codeBox(this, "txt204b", 30)), txt204c_(new QLineEdit(this)),
      cmdChangeJvaneVer_(new QPushButton(QStringLiteral("&Change Version"), this))
{
    setObjectName(QStringLiteral("ChangeVersion"));
    txt204c_->setObjectName(QStringLiteral("txt204c"));
    txt204c_->setAlignment(Qt::AlignCenter);
    // The challenge box only shows the number, so the operator cannot edit it.
    txt204c_->setEnabled(false);
    cmdChangeJvaneVer_->setObjectName(QStringLiteral("cmdChangeJvaneVer"));
    // The button starts disabled and is enabled only by entryChanged.
    cmdChangeJvaneVer_->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(txt204c_, 0, 0);
    layout->addWidget(txt204a_, 1, 0);
    layout->addWidget(txt204b_, 2, 0);
    layout->addWidget(cmdChangeJvaneVer_, 3, 0);

    connect(txt204a_, &QLineEdit::textChanged, this, &ChangeVersionWidget::entryChanged);
    connect(txt204b_, &QLineEdit::textChanged, this, &ChangeVersionWidget::entryChanged);
    connect(cmdChangeJvaneVer_, &QPushButton::clicked, this, &ChangeVersionWidget::cmdChangeJvaneVer_Click);
}

void ChangeVersionWidget::setDeviceModel(int model)
{
    // Every model except 2 and 3, out-of-range numbers included, keeps the entry boxes and the
    // button.
    const bool offered = model != 2 && model != 3;
    txt204a_->setVisible(offered);
    txt204b_->setVisible(offered);
    cmdChangeJvaneVer_->setVisible(offered);
}

void ChangeVersionWidget::clearEntries()
{
    txt204a_->clear();
    txt204b_->clear();
}

void ChangeVersionWidget::entryChanged()
{
    // Only ever enables: emptying the boxes leaves the button as it was.
    if (!txt204a_->text().isEmpty() && !txt204b_->text().isEmpty())
        cmdChangeJvaneVer_->setEnabled(true);
}

void ChangeVersionWidget::newChallenge()
{
    const int challenge = ChangeVersionCodes::drawChallenge(random_);
    txt204c_->setText(QString::number(challenge));
    // The accepted code becomes this challenge's answer at once, so an answer to any earlier
    // challenge stops working.
    codes_.LookupServiceCode(challenge, state_.ServiceCode);
}

void ChangeVersionWidget::cmdChangeJvaneVer_Click()
{
    window_.lockDirectly(true);
    window_.setPointer(true);
    // guarded returns true even when change() stopped early with a message, such as a wrong
    // password; only an AppError leaves done false.
    const bool done = guarded([&] { change(); }, [this](const AppError &e) {
        // The challenge shown stays valid: the operator corrects the entry and tries again.
        errors_.HandleError(e);
    });
    // So after a wrong password or a bad number the challenge changes, and the operator needs a
    // new answer.
    if (done)
        newChallenge();
    window_.lockDirectly(false);
    window_.setPointer(false);
}

void ChangeVersionWidget::change()
{
    // Boxes for a wrong code or a bad number are titled with the executable name in capitals; the
    // empty-entry box keeps the default title.
    const QString title = state_.ExeName.toUpper();
    if (txt204a_->text().isEmpty()) {
        dialogs_.message(QStringLiteral("no data to update"));
        return;
    }
    // An access code that was never set must not let an empty entry through.
    if (state_.ServiceCode.isEmpty() || txt204b_->text() != state_.ServiceCode) {
        dialogs_.message(QStringLiteral("wrong password"), title);
        txt204b_->clear();
        return;
    }
    // Checks run in order: entry present, code matching, then the 16-bit value in 0 to 31; for
    // example "12" passes and "40" is refused.
    const qint16 value = toInt16(QVariant(txt204a_->text()));
    if (value < 0 || value > HighestConfiguration) {
        // Not a combination of the installed-module bits: nothing is stored.
        dialogs_.message(QStringLiteral("wrong configuration: use 0 to %1").arg(HighestConfiguration), title);
        txt204b_->clear();
        return;
    }
    // ModuleConfig changes only here, after every check has passed, and the store callback gets
    // the same value.
    state_.ModuleConfig = value;
    storeJvaneVersion_(value);
}

} // namespace jvane
