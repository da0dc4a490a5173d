#include "ui/WidgetColors.h"

#include "common/ColorText.h"
#include "ui/Contrast.h"
#include "ui/WidgetTree.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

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

void setRole(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette p = widget->palette();
    // All groups, so a disabled window (long operations) keeps its scheme.
    p.setColor(QPalette::Active, role, color);
    p.setColor(QPalette::Inactive, role, color);
    p.setColor(QPalette::Disabled, role, color);
    widget->setPalette(p);
}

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
    const Kind kind = kindOf(widget);
    if (kind == Kind::Surface)
        widget->setAutoFillBackground(true);
    setRole(widget, backRole(kind), color);
    if (kind != Kind::Surface)
        keepCaptionsReadable(widget);
}

void setForeColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    const Kind kind = kindOf(widget);
    setRole(widget, foreRole(kind), color);
    if (kind != Kind::Surface)
        keepCaptionsReadable(widget);
}

void keepCaptionsReadable(QWidget *widget)
{
    QPalette p = widget->palette();
    const QColor back = p.color(QPalette::Active, QPalette::Button);
    QColor caption = p.color(QPalette::Active, QPalette::ButtonText);
    // The schemes give buttons back colours only; a caption that does not read on one (black on
    // a near-black page button) turns white, and black again on the next light colour.
    if (contrastRatio(caption, back) < ReadableContrast) {
        caption = strongestOn(back);
        p.setColor(QPalette::Active, QPalette::ButtonText, caption);
        p.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
    }
    // Measured on what a disabled control is drawn on.
    p.setColor(QPalette::Disabled, QPalette::ButtonText,
               disabledCaptionOn(p.color(QPalette::Disabled, QPalette::Button), caption));
    // A text box's text is the scheme's where it sets one (the read-outs); only its disabled look
    // is ours (the Change Version challenge is shown in a disabled box and must be read).
    p.setColor(QPalette::Disabled, QPalette::Text,
               disabledCaptionOn(p.color(QPalette::Disabled, QPalette::Base), p.color(QPalette::Active, QPalette::Text)));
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
    return widget->palette().color(QPalette::Active, backRole(kindOf(widget)));
}

QColor foreColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::Active, foreRole(kindOf(widget)));
}

} // namespace jvane
