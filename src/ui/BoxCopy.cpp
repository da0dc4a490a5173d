#include "ui/BoxCopy.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace jvane {

void BoxCopy::attach(QWidget &box, QLabel &label, WrappedText text)
{
    new BoxCopy(box, label, std::move(text));
}

BoxCopy::BoxCopy(QWidget &box, QLabel &label, WrappedText text)
    : QObject(&box), box_(box), label_(label), text_(std::move(text))
{
    // The label takes the copy key when it has the keyboard (after a selection); the box takes it
    // when a button has, as the buttons pass it on.
    box_.installEventFilter(this);
    label_.installEventFilter(this);
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        // After the label's own copy has returned: setting the clipboard from inside its change
        // would replace what the platform is still handing out.
        connect(clipboard, &QClipboard::changed, this, &BoxCopy::mend, Qt::QueuedConnection);
    }
}

QString BoxCopy::copied() const
{
    if (label_.hasSelectedText())
        return text_.readBetween(label_.selectionStart(), label_.selectedText().size());
    return box_.windowTitle() + QLatin1Char('\n') + text_.read();
}

bool BoxCopy::eventFilter(QObject *watched, QEvent *event)
{
    const bool copyKey = (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
                         static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy);
    if (!copyKey)
        return QObject::eventFilter(watched, event);
    // No shortcut of another window takes the key while the box has it.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(copied());
    }
    return true;
}

QString BoxCopy::selectedAsTheLabelCopies() const
{
    if (!label_.hasSelectedText())
        return {};
    return label_.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::Nbsp, QLatin1Char(' '));
}

void BoxCopy::mend(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString selected = selectedAsTheLabelCopies();
    // Only what this box's label put there: anything else on the clipboard is the operator's.
    // What another program holds is never asked for (that would wait on the other program).
    const bool ours = mode == QClipboard::Selection ? clipboard && clipboard->ownsSelection()
                                                    : mode == QClipboard::Clipboard && clipboard && clipboard->ownsClipboard();
    if (!ours || selected.isEmpty() || clipboard->text(mode) != selected)
        return;
    const QString read = text_.readBetween(label_.selectionStart(), label_.selectedText().size());
    if (read != selected)
        clipboard->setText(read, mode);
}

} // namespace jvane
