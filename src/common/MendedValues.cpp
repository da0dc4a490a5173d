/*
 * Collects lines naming values that were replaced, and shows them all in one warning box. The same
 * code also words values for such boxes and checks zoom factors and numbers. The three-part add
 * builds its line from the found value's shown form. The one-line add drops a line that is already
 * kept. shown picks a wording by the variant's type and falls back to shownText, which caps the
 * length and blanks control characters.
 */
#include "common/MendedValues.h"

#include "common/AppError.h"
#include "common/Dialogs.h"
#include "common/Numbers.h"
#include "common/ZoomLimits.h"

#include <cmath>
#include <utility>

namespace jvane {

namespace {

// Enough of a name or a value to recognise it; a stored megabyte would not fit on the screen.
constexpr int kShownLength = 60;

// numberText throws on values that are not finite, so NaN and the infinities are named here first.
QString shownNumber(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    return numberText(d);
}

} // namespace

void MendedValues::add(const QString &what, const QVariant &found, const QString &reason, const QString &used)
{
    add(QStringLiteral("%1 %2 %3: %4 is used.").arg(what, shown(found), reason, used));
}

void MendedValues::add(const QString &line)
{
    if (!lines_.contains(line))
        lines_ += line;
}

bool MendedValues::zoomReachable(double factor, ZoomAxis axis)
{
    const double low = axis == ZoomAxis::Vertical ? MinVZoom : MinHZoom;
    // The range is inclusive, so a factor equal to either bound is reachable. NaN fails both
    // comparisons and is never reachable.
    return factor >= low && factor <= MaxZoom;
}

QString MendedValues::zoomRangeText(ZoomAxis axis)
{
    const double low = axis == ZoomAxis::Vertical ? MinVZoom : MinHZoom;
    return QStringLiteral("%1 to %2").arg(numberText(low), numberText(MaxZoom));
}

double MendedValues::zoomFactor(const QString &what, double factor, ZoomAxis axis)
{
    if (zoomReachable(factor, axis))
        return factor;
    add(what, factor, QStringLiteral("lies outside ") + zoomRangeText(axis), QStringLiteral("1"));
    return 1.0;
}

std::optional<QString> MendedValues::numberProblem(const QVariant &value, double &out)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("is not a number");
    try {
        out = toDouble(value);
    } catch (const AppError &) {
        return QStringLiteral("is not a number");
    }
    if (!std::isfinite(out))
        return QStringLiteral("is not a finite number");
    return std::nullopt;
}

void MendedValues::report(Dialogs &dialogs, const QString &title)
{
    if (lines_.isEmpty())
        return;
    // Emptied first: the box waits for the operator, and whatever runs meanwhile starts afresh.
    const QStringList lines = std::exchange(lines_, {});
    dialogs.message(lines.join(QLatin1Char('\n')), title, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

QString MendedValues::shown(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(empty)");
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const qsizetype bytes = value.toByteArray().size();
        return bytes == 1 ? QStringLiteral("(1 byte of binary data)")
                          : QStringLiteral("(%1 bytes of binary data)").arg(bytes);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return shownNumber(value.toDouble());
    case QMetaType::QString:
        return shownText(value.toString());
    default:
        // Integer and boolean types go through variantText, so true shows as -1; every other type
        // shows as its quoted text.
        return isWholeNumberType(value) ? variantText(value) : shownText(value.toString());
    }
}

QString MendedValues::shownText(const QString &text)
{
    // For example, a 70-character text keeps its first 60 characters, followed by an ellipsis,
    // before the quotes are added.
    QString shown = text.size() > kShownLength ? text.left(kShownLength) + QChar(0x2026) : text;
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

} // namespace jvane
