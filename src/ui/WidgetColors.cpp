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

// A surface draws its text (given or inherited) on a ground moved just far enough to read it.
void drawSurface(QWidget *widget)
{
    if (!widget->autoFillBackground())
        return;
    const std::optional<QColor> ground = givenGround(widget);
    if (!ground)
        return;
    const QColor drawn = backUnder(*ground, widget->palette().color(QPalette::Active, QPalette::WindowText));
    if (widget->palette().color(QPalette::Active, QPalette::Window) == drawn
        && widget->palette().isBrushSet(QPalette::Active, QPalette::Window))
        return;
    QPalette p = widget->palette();
    setEveryGroup(p, QPalette::Window, drawn);
    widget->setPalette(p);
}

// Keeps a surface's ground readable under its text whenever its colours change, its parent's
// inherited ones included (a status panel whose text colour marks a file).
class GroundKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange && watched->isWidgetType())
            drawSurface(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

QColor colorFromText(const QString &text)
{
    const quint32 n = colorNumber(text);
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

void setBackColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    widget->setProperty(BackMark, color);
    const Kind kind = kindOf(widget);
    if (kind == Kind::Surface) {
        widget->setAutoFillBackground(true);
        drawSurface(widget);
        return;
    }
    QPalette p = widget->palette();
    setEveryGroup(p, backRole(kind), color);
    widget->setPalette(p);
    keepCaptionsReadable(widget);
}

void setForeColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    widget->setProperty(ForeMark, color);
    const Kind kind = kindOf(widget);
    QPalette p = widget->palette();
    setEveryGroup(p, foreRole(kind), color);
    widget->setPalette(p);
    if (kind == Kind::Surface) {
        // A label of its own text colour gets a ground of its own as well: what it stands on is
        // chosen for the others' text (black pan read-outs among yellow ones).
        widget->setAutoFillBackground(true);
        drawSurface(widget);
    } else {
        keepCaptionsReadable(widget);
    }
}

void keepGroundReadable(QWidget *widget)
{
    static GroundKeeper *keeper = new GroundKeeper(qApp);
    widget->setAutoFillBackground(true);
    widget->installEventFilter(keeper);
    drawSurface(widget);
}

void keepCaptionsReadable(QWidget *widget)
{
    QPalette p = widget->palette();
    // The schemes give buttons and read-outs their colours in pairs that do not always read (black
    // on a near-black page button, red read-outs on red); such a caption is drawn in black or
    // white, and in a grey that still reads while the control is disabled.
    const auto captions = [&p](QPalette::ColorRole backRole, QPalette::ColorRole textRole, const QColor &text) {
        const QColor caption = captionOn(p.color(QPalette::Active, backRole), text);
        p.setColor(QPalette::Active, textRole, caption);
        p.setColor(QPalette::Inactive, textRole, caption);
        // Measured on what a disabled control is drawn on.
        p.setColor(QPalette::Disabled, textRole, disabledCaptionOn(p.color(QPalette::Disabled, backRole), caption));
    };
    // Each from the colour the program gave the control, where it gave one of that kind.
    const Kind kind = kindOf(widget);
    const auto text = [&](Kind own, QPalette::ColorRole role) {
        return kind == own ? given(widget, ForeMark, role) : p.color(QPalette::Active, role);
    };
    captions(QPalette::Button, QPalette::ButtonText, text(Kind::Button, QPalette::ButtonText));
    // The Change Version challenge is shown in a disabled box and must be read.
    captions(QPalette::Base, QPalette::Text, text(Kind::TextEntry, QPalette::Text));
    widget->setPalette(p);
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
