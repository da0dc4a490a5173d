/*
 * Creates named buttons and keeps them in an index-ordered map. Each button's clicked signal goes
 * through click(), which runs the onClick() handler under guarded() and emits clicked() only after
 * the handler succeeds. setScheme() picks the two ColorValues members that paint() reads, and
 * select() stores the highlighted index before repainting.
 */
#include "ui/ButtonArray.h"

#include "common/ErrorReporter.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"

#include <QPushButton>
#include <QStringList>

namespace jvane {

ButtonArray::ButtonArray(const QString &name, const std::vector<Entry> &entries, QWidget *parent, ErrorReporter &errors)
    : QObject(parent), name_(name), errors_(errors)
{
    for (const Entry &e : entries) {
        QPushButton *b = pagekit::button(parent, pagekit::indexed(name_, e.index), e.caption);
        buttons_[e.index] = b;
        const int index = e.index;
        connect(b, &QPushButton::clicked, this, [this, index] { click(index); });
    }
}

std::vector<ButtonArray::Entry> ButtonArray::range(int from, int to, const QStringList &captions)
{
    std::vector<Entry> entries;
    for (int i = from; i <= to; ++i)
        entries.push_back({i, i - from < captions.size() ? captions.at(i - from) : QString()});
    return entries;
}

QPushButton *ButtonArray::button(int index) const
{
    const auto it = buttons_.find(index);
    return it == buttons_.end() ? nullptr : it->second;
}

std::vector<int> ButtonArray::indices() const
{
    std::vector<int> out;
    for (const auto &[index, b] : buttons_)
        out.push_back(index);
    return out;
}

std::vector<QPushButton *> ButtonArray::buttons() const
{
    std::vector<QPushButton *> out;
    for (const auto &[index, b] : buttons_)
        out.push_back(b);
    return out;
}

void ButtonArray::onClick(std::function<void(int)> handler, ErrorPath onError)
{
    handler_ = std::move(handler);
    onError_ = std::move(onError);
}

void ButtonArray::click(int index)
{
    const bool ran = guarded(
        [&] {
            if (handler_)
                handler_(index);
        },
        onError_ ? onError_ : ErrorPath(errorBox(errors_)));
    // Emitted only when guarded() reports a run without error, even when no handler has been set.
    if (ran)
        Q_EMIT clicked(index);
}

void ButtonArray::setScheme(ColorMember normal, ColorMember selected)
{
    normal_ = normal;
    selectedColor_ = selected;
}

void ButtonArray::paint(const ColorValues &colors)
{
    for (const auto &[index, b] : buttons_)
        setBackColor(b, selected_ == index ? colors.*selectedColor_ : colors.*normal_);
}

void ButtonArray::select(std::optional<int> index, const ColorValues &colors)
{
    // An unknown index clears the highlight instead of keeping the old one: select(99) on buttons
    // 10..11 leaves none selected.
    selected_ = index && contains(*index) ? index : std::nullopt;
    paint(colors);
}

} // namespace jvane
