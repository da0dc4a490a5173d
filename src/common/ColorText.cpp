/*
 * Reads a colour text of the "&H" form as its number, raising the type-mismatch error for anything
 * else.
 */
#include "common/ColorText.h"

#include "common/AppError.h"

namespace jvane {

quint32 colorNumber(const QString &text)
{
    const QString t = text.trimmed();
    // The length limits allow "&H" plus one to six hex digits.
    if (t.size() < 3 || t.size() > 8 || !t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        throw AppError::typeMismatch(QStringLiteral("colorFromText"));
    bool ok = false;
    const quint32 n = t.mid(2).toUInt(&ok, 16);
    if (!ok || n > 0xFFFFFFu)
        throw AppError::typeMismatch(QStringLiteral("colorFromText"));
    return n;
}

} // namespace jvane
