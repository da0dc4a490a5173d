/*
 * Reads a converter answer as a number or as nothing; answerWhole takes answerNumber's result,
 * rounds it half to even and refuses anything that leaves the qint16 range.
 */
#include "wire/AnswerNumbers.h"

#include "common/Numbers.h"

#include <cmath>
#include <limits>

namespace jvane {

std::optional<double> answerNumber(const QString &value)
{
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint16> answerWhole(const QString &value)
{
    const auto d = answerNumber(value);
    if (!d)
        return std::nullopt;
    const double whole = roundHalfEven(*d);
    // For example, 32767.5 rounds to 32768 and gives nothing.
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(whole);
}

} // namespace jvane
