/*
 * Builds the 45 keys, lays them out in rows from twip coordinates, and routes each key's click
 * through WriteText into the line edit registered under PanelState::KeyboardTarget. The event
 * filter serves two sides: on keys it turns mouse moves into hover painting, and on registered
 * boxes it turns focus changes into a new target. Key look is state shared by the click, hover and
 * reset handlers. The pressed key takes the control colour and is remembered in lastKeyPressed_,
 * so the hover handler does not paint over it.
 */
#include "shell/OnScreenKeyboard.h"

#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "ui/WidgetColors.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace jvane {

namespace {

// Layout in twips (1/15 px): rows 600 apart, keys 560 square on a pitch of 600.
constexpr int twips(int t)
{
    // Integer division truncates: 560 twips gives 37 px, 600 gives 40 and 120 gives 8.
    return t / 15;
}

// Indexes 0..25 give A..Z, and 26..34 give 1..9 (26 gives "1"). From 35 on the table is used: 35
// is "0", 43 "Delete" and 44 "Enter".
QString captionOf(int index)
{
    if (index <= 25)
        return QString(QChar(u'A' + index));
    if (index <= 34)
        return QString::number(index - 25);
    static const char *const rest[] = {"0", ".", ":", ";", "=", "!", "?", "-", "Delete", "Enter"};
    return QLatin1String(rest[index - 35]);
}

// One row of keys: top and left edge in twips, and the single-character captions placed at a
// 600-twip pitch.
struct Row {
    int top;
    int left;
    const char *keys;  // captions of the 560-wide keys, left to right
};

} // namespace

OnScreenKeyboard::OnScreenKeyboard(PanelState &state, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent), state_(state), errors_(errors)
{
    setObjectName(QStringLiteral("pic_100"));
    setAutoFillBackground(true);
    for (int i = 0; i < KeyCount; ++i) {
        auto *key = new QPushButton(captionOf(i), this);
        key->setObjectName(QStringLiteral("AlphaKey_%1").arg(i));
        key->setFocusPolicy(Qt::NoFocus);
        key->setMouseTracking(true);
        key->installEventFilter(this);
        connect(key, &QPushButton::clicked, this, [this, i] { AlphaKey_Click(i); });
        keys_[i] = key;
        // Each key starts in the key colour at 12 point, the look that ResetKeys restores.
        paintKey(i, state_.colors.KeyColor, 12);
    }

    static const Row rows[] = {
        {120, 120, "1234567890"},
        {720, 240, "QWERTYUIOP"},
        {1320, 360, "ASDFGHJKL"},
        {1920, 480, "ZXCVBNM."},
        {2520, 840, "?;:=!-"},
    };
    // Finds a key by scanning every caption. The rows name single characters only, so Delete and
    // Enter are placed by index further down.
    auto indexOf = [](QChar c) {
        for (int i = 0; i < KeyCount; ++i) {
            if (captionOf(i) == QString(c))
                return i;
        }
        return -1;
    };
    int right = 0;
    for (const Row &row : rows) {
        int left = row.left;
        for (const char *k = row.keys; *k; ++k) {
            // Keys advance 600 twips each. The first row starts at 120, so its "0" key sits at 120
            // + 9*600 = 5520 twips, which is 368 px.
            keys_[indexOf(QLatin1Char(*k))]->setGeometry(twips(left), twips(row.top), twips(560), twips(560));
            left += 600;
        }
        // Enter (44) follows the fourth row and is 980 twips wide; Delete (43) follows the fifth
        // row and is 1320 wide.
        if (row.top == 1920) {
            keys_[44]->setGeometry(twips(left), twips(row.top), twips(980), twips(560));
            left += 980;
        } else if (row.top == 2520) {
            keys_[43]->setGeometry(twips(left), twips(row.top), twips(1320), twips(560));
            left += 1320;
        }
        right = std::max(right, left);
    }
    // The widest row is the fourth: 480 + 8*600 + 980 = 6260 twips. With a 120 margin the keyboard
    // is 6380/15 = 425 px wide and 3200/15 = 213 px high.
    setFixedSize(twips(right + 120), twips(2520 + 560 + 120));
}

// Returns null outside 0..KeyCount-1 instead of indexing the array.
QPushButton *OnScreenKeyboard::AlphaKey(int index) const
{
    return index >= 0 && index < KeyCount ? keys_[index] : nullptr;
}

void OnScreenKeyboard::addTarget(const QString &name, QLineEdit *box, QAbstractButton *enterButton,
                                 std::function<void()> enter)
{
    // A later call with the same name replaces the target. The box is mapped back to its name so
    // that its focus events can set KeyboardTarget.
    targets_.insert(name, Target{box, enterButton, std::move(enter)});
    if (box) {
        targetOfBox_.insert(box, name);
        box->installEventFilter(this);
        // Drops the reverse mapping when the box is destroyed. The Target's QPointer fields become
        // null by themselves, which WriteText checks.
        connect(box, &QObject::destroyed, this, [this, box] { targetOfBox_.remove(box); });
    }
}

void OnScreenKeyboard::paint(const ColorValues &colors)
{
    for (QPushButton *key : keys_)
        setBackColor(key, colors.KeyColor);
}

// The font is only replaced when the size differs, so a repaint at the same size leaves it
// untouched.
void OnScreenKeyboard::paintKey(int index, const QString &color, int pointSize)
{
    QPushButton *key = keys_[index];
    setBackColor(key, color);
    QFont f = key->font();
    if (f.pointSize() != pointSize) {
        f.setPointSize(pointSize);
        key->setFont(f);
    }
}

bool OnScreenKeyboard::onPageShown(const QLineEdit *box) const
{
    // isVisibleTo is false when any ancestor up to the window is hidden, so a box on a hidden page
    // fails even though the box itself is not hidden.
    const QWidget *top = box->window();
    return box->isVisibleTo(top) && !box->isHidden();
}

void OnScreenKeyboard::WriteText(const QString &sKeypress)
{
    // With no target under KeyboardTarget, or with its box gone, the key is ignored.
    const auto it = targets_.constFind(state_.KeyboardTarget);
    if (it == targets_.cend() || !it->box)
        return;
    QLineEdit *box = it->box;
    // A key pressed on one page never types into a box of another.
    if (!onPageShown(box))
        return;
    // Delete removes the last character; an empty box is left as it is.
    if (sKeypress == QLatin1String("Delete")) {
        QString text = box->text();
        if (!text.isEmpty()) {
            text.chop(1);
            box->setText(text);
        }
    } else if (sKeypress == QLatin1String("Enter")) {
        // Enter does nothing while the registered button is disabled. With no button registered,
        // the action runs whenever one is set.
        if (it->enterButton && !it->enterButton->isEnabled())
            return;
        if (it->enter)
            it->enter();
    } else {
        // Captions are upper-case and are typed in lower case: "Q" into "ab" gives "abq", which is
        // set only if 3 does not exceed maxLength.
        const QString text = box->text() + sKeypress.toLower();
        // The keyboard honours the box's limit as typing does.
        if (text.size() <= box->maxLength())
            box->setText(text);
    }
}

void OnScreenKeyboard::AlphaKey_Click(int index)
{
    // The body runs through guarded, with the error box as its handler.
    guarded(
        [&] {
            WriteText(keys_[index]->text());
            // The pressed key keeps its current size and takes the control colour. Recording its
            // index stops the next hover from repainting it.
            paintKey(index, state_.colors.ControlColor, keys_[index]->font().pointSize());
            lastKeyPressed_ = index;
        },
        errorBox(errors_));
}

void OnScreenKeyboard::AlphaKey_MouseMove(int index)
{
    // The hovered key turns to the hover colour at 18 point unless it was the last pressed. Every
    // other key, including an earlier pressed one, returns to normal.
    if (index != lastKeyPressed_)
        paintKey(index, state_.colors.KeyHoverColor, 18);
    for (int i = 0; i < KeyCount; ++i) {
        if (i != index)
            paintKey(i, state_.colors.KeyColor, 12);
    }
}

void OnScreenKeyboard::ResetKeys()
{
    for (int i = 0; i < KeyCount; ++i)
        paintKey(i, state_.colors.KeyColor, 12);
}

bool OnScreenKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        // Only moves over keys are handled; moves over the watched boxes fall through.
        for (int i = 0; i < KeyCount; ++i) {
            if (watched == keys_[i]) {
                AlphaKey_MouseMove(i);
                // A move over a key is the key's alone: the panel behind it would reset the keys.
                if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                    return true;
                break;
            }
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A box becomes the target on focus-in and on focus-out alike, so the latest focus event
        // decides.
        if (const auto it = targetOfBox_.constFind(watched); it != targetOfBox_.cend())
            state_.KeyboardTarget = *it;
        break;
    default:
        break;
    }
    // Every event except a buttonless move over a key continues to the watched object.
    return QWidget::eventFilter(watched, event);
}

} // namespace jvane
