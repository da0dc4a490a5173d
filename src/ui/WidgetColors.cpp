#include "ui/WidgetColors.h"

#include "common/ColorText.h"
#include "ui/Contrast.h"
#include "ui/WidgetTree.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace jvane {

namespace {

enum class Kind { Button, TextEntry, Surface };

Kind kindOf(const QWidget *w)
{
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w))
        return Kind::Button;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return Kind::TextEntry;
    return Kind::Surface;
}

QPalette::ColorRole backRole(Kind kind)
{
    switch (kind) {
    case Kind::Button:
        return QPalette::Button;
    case Kind::TextEntry:
        return QPalette::Base;
    case Kind::Surface:
        break;
    }
    return QPalette::Window;
}

QPalette::ColorRole foreRole(Kind kind)
{
    switch (kind) {
    case Kind::Button:
        return QPalette::ButtonText;
    case Kind::TextEntry:
        return QPalette::Text;
    case Kind::Surface:
        break;
    }
    return QPalette::WindowText;
}

// The colours the program gave a control, kept apart from the palette, which holds what is drawn:
// a caption or a ground the scheme leaves unreadable is drawn in another colour, while the
// control's colours stay what the program set (for the next scheme and for whoever asks).
constexpr const char *BackMark = "jvaneBackColor";
constexpr const char *ForeMark = "jvaneForeColor";

QColor given(const QWidget *widget, const char *mark, QPalette::ColorRole role)
{
    const QVariant v = widget->property(mark);
    return v.isValid() ? v.value<QColor>() : widget->palette().color(QPalette::Active, role);
}

// All groups, so a disabled window (long operations) keeps its scheme.
void setEveryGroup(QPalette &p, QPalette::ColorRole role, const QColor &color)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, role, color);
}

// The ground of a surface that fills its own: the colour it was given, or failing that the
// nearest given one above it (a status panel stands on the window's).
std::optional<QColor> givenGround(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (const QVariant v = w->property(BackMark); v.isValid())
            return v.value<QColor>();
    return std::nullopt;
}

// Writes `p` to the widget unless it holds it already: every write reaches each widget below,
// and a window holds a thousand.
void write(QWidget *widget, const QPalette &p)
{
    const QPalette &now = widget->palette();
    if (p.resolveMask() != now.resolveMask() || p != now)
        widget->setPalette(p);
}

// A surface that fills its own ground draws its text (given or inherited) on a ground moved just
// far enough to read it.
void groundUnderText(const QWidget *widget, QPalette &p)
{
    if (!widget->autoFillBackground())
        return;
    if (const std::optional<QColor> ground = givenGround(widget))
        setEveryGroup(p, QPalette::Window, backUnder(*ground, p.color(QPalette::Active, QPalette::WindowText)));
}

// The schemes give buttons and read-outs their colours in pairs that do not always read (black on
// a near-black page button, red read-outs on red); such a caption is drawn in black or white. Each
// from the colour the program gave the control, where it gave one of that kind. A disabled button
// is drawn faded, so the operator sees at a glance that it does nothing, with a caption that still
// reads; a disabled text box keeps its ground and greys its text, which must be read (the Change
// Version challenge).
void readableCaptions(const QWidget *widget, QPalette &p)
{
    const Kind kind = kindOf(widget);
    const auto caption = [&](Kind own, QPalette::ColorRole backRole, QPalette::ColorRole textRole) {
        const QColor text = kind == own ? given(widget, ForeMark, textRole) : p.color(QPalette::Active, textRole);
        const QColor drawn = captionOn(p.color(QPalette::Active, backRole), text);
        p.setColor(QPalette::Active, textRole, drawn);
        p.setColor(QPalette::Inactive, textRole, drawn);
        return drawn;
    };
    const QColor face = p.color(QPalette::Active, QPalette::Button);
    const ButtonColors disabled = disabledLookOf({face, caption(Kind::Button, QPalette::Button, QPalette::ButtonText)});
    p.setColor(QPalette::Disabled, QPalette::Button, disabled.face);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled.caption);
    const QColor text = caption(Kind::TextEntry, QPalette::Base, QPalette::Text);
    p.setColor(QPalette::Disabled, QPalette::Text,
               disabledCaptionOn(p.color(QPalette::Disabled, QPalette::Base), text));
}

// Keeps a surface's ground readable under its text whenever its colours change, its parent's
// inherited ones included (a status panel whose text colour marks a file).
class GroundKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            QPalette p = widget->palette();
            groundUnderText(widget, p);
            write(widget, p);
        }
        return false;
    }
};

// One colour given to a control: its role set, then what it draws made readable, in one write.
enum class Side { Back, Fore };

void paint(QWidget *widget, Side side, const QColor &color)
{
    if (!widget)
        return;
    widget->setProperty(side == Side::Back ? BackMark : ForeMark, color);
    const Kind kind = kindOf(widget);
    QPalette p = widget->palette();
    if (kind == Kind::Surface) {
        // A label given a text colour of its own gets a ground of its own as well: what it stands
        // on is chosen for the others' text (black pan read-outs among yellow ones).
        widget->setAutoFillBackground(true);
        if (side == Side::Fore)
            setEveryGroup(p, QPalette::WindowText, color);
        groundUnderText(widget, p);
    } else {
        setEveryGroup(p, side == Side::Back ? backRole(kind) : foreRole(kind), color);
        readableCaptions(widget, p);
    }
    write(widget, p);
}

} // namespace

QColor colorFromText(const QString &text)
{
    const quint32 n = colorNumber(text);
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

void setBackColor(QWidget *widget, const QColor &color)
{
    paint(widget, Side::Back, color);
}

void setForeColor(QWidget *widget, const QColor &color)
{
    paint(widget, Side::Fore, color);
}

void keepGroundReadable(QWidget *widget)
{
    static GroundKeeper *keeper = new GroundKeeper(qApp);
    widget->setAutoFillBackground(true);
    widget->installEventFilter(keeper);
    QPalette p = widget->palette();
    groundUnderText(widget, p);
    write(widget, p);
}

void keepCaptionsReadable(QWidget *widget)
{
    QPalette p = widget->palette();
    readableCaptions(widget, p);
    write(widget, p);
}

void setBackColor(QWidget *widget, const QString &colorText)
{
    setBackColor(widget, colorFromText(colorText));
}

void setForeColor(QWidget *widget, const QString &colorText)
{
    setForeColor(widget, colorFromText(colorText));
}

void paintScrollBarArrows(QWidget *root)
{
    forEachWidget<QScrollBar>(root, [](QScrollBar *bar) {
        QPalette p = bar->palette();
        const QColor arrows = strongestOn(p.color(QPalette::Active, QPalette::Button));
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::WindowText, arrows);
        bar->setPalette(p);
    });
}

QColor backColor(const QWidget *widget)
{
    return given(widget, BackMark, backRole(kindOf(widget)));
}

QColor foreColor(const QWidget *widget)
{
    return given(widget, ForeMark, foreRole(kindOf(widget)));
}

} // namespace jvane
