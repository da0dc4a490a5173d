#include "common/Numbers.h"

#include "common/AppError.h"

#include <charconv>
#include <cfenv>
#include <cmath>
#include <limits>

namespace jvane {

QString numberText(double value)
{
    if (!std::isfinite(value))
        throw AppError::overflow(QStringLiteral("numberText"));
    if (value == 0.0)
        return QStringLiteral("0");

    // 15 significant digits, rounded once; to_chars ignores the C locale, which Qt sets from the
    // user's environment (a decimal comma would otherwise reach the wire).
    char buf[40];
    // Scientific form with 14 digits after the point gives 15 significant digits. For example,
    // 1234.5 becomes 1.23450000000000e+03: its digits trim to 12345 and its exponent is 3.
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const QString sci = QString::fromLatin1(buf, written.ptr - buf);
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    const bool negative = sci.startsWith(QLatin1Char('-'));
    QString digits = sci.left(ePos);
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char('.'));
    const int exponent = sci.mid(ePos + 1).toInt();
    // Trailing zeros are dropped, but at least one digit always stays, so 1.0 keeps the digit 1.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString text;
    // For example, 0.00001 has exponent -5 and gives "1E-05", while 1.5e16 gives "1.5E+16". The
    // exponent is padded to two digits.
    if (exponent < -4 || exponent >= 15) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += QLatin1Char('.') + digits.mid(1);
        text += QString(QLatin1Char('E')) + QLatin1Char(exponent < 0 ? '-' : '+')
                + QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent < 0) {
        // For example, 0.0123 has digits 123 and exponent -2, so one zero goes between the point
        // and the digits.
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // For example, 1200 has digits 12 and exponent 3, so two zeros are appended and no point
        // is written.
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    // The sign was stripped from the digits above and is put back here.
    return negative ? QLatin1String("-") + text : text;
}

QString wholeText(qint64 value)
{
    return QString::number(value);
}

bool isEmptyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

bool isWholeNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QString variantText(const QVariant &value)
{
    if (isEmptyValue(value))
        return QStringLiteral("0");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (isWholeNumberType(value))
        return wholeText(value.toLongLong());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return numberText(value.toDouble());
    return value.toString();
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        throw AppError::overflow(QStringLiteral("roundHalfEven"));
    // nearbyint follows the current rounding mode; make sure it is the default one.
    if (std::fegetround() != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    // With no decimals, nearbyint alone gives halves to even under FE_TONEAREST: 2.5 gives 2 and
    // 3.5 gives 4.
    if (decimals <= 0)
        return std::nearbyint(value);
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // When scaling overflows, the value is returned unrounded.
    if (!std::isfinite(scaled))
        return value;
    // Scaling makes binary noise: 2.675 is 2.67499999... Decide the half on the decimal text
    // of 15 significant digits, as the number is shown and stored.
    const double decimalScaled = QString(numberText(value)).toDouble() * scale;
    const double floorPart = std::floor(decimalScaled);
    const double diff = decimalScaled - floorPart;
    double rounded;
    // A fractional part within a relative 1e-9 of one half counts as a tie, and the even neighbour
    // is taken. For example, 2.675 at 2 decimals scales to about 267.5, a tie; floor 267 is odd,
    // so the result is 268/100 = 2.68.
    if (std::fabs(diff - 0.5) < 1e-9 * std::max(1.0, std::fabs(decimalScaled)))
        rounded = std::fmod(floorPart, 2.0) == 0.0 ? floorPart : floorPart + 1.0;
    else
        rounded = std::nearbyint(scaled);
    return rounded / scale;
}

bool isNumericText(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Only whether the trimmed text parses as a whole matters here; the parsed value is discarded.
    t.toDouble(&ok);
    return ok;
}

double toDouble(const QVariant &value)
{
    if (isEmptyValue(value))
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        // Text that parses to an infinity or NaN is treated as a type mismatch, not an overflow.
        if (!ok || !std::isfinite(d))
            throw AppError::typeMismatch(QStringLiteral("toDouble"));
        return d;
    }
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            throw AppError::typeMismatch(QStringLiteral("toDouble"));
        return d;
    }
    }
}

qint16 toInt16(double value)
{
    const double r = roundHalfEven(value);
    // The range is checked after rounding. For example, 32767.5 rounds half-even to 32768 and
    // raises overflow.
    if (!(r >= std::numeric_limits<qint16>::min() && r <= std::numeric_limits<qint16>::max()))
        throw AppError::overflow(QStringLiteral("toInt16"));
    return static_cast<qint16>(r);
}

qint16 toInt16(const QVariant &value)
{
    return toInt16(toDouble(value));
}

qint32 toInt32(const QVariant &value)
{
    const double r = roundHalfEven(toDouble(value));
    if (!(r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max()))
        throw AppError::overflow(QStringLiteral("toInt32"));
    return static_cast<qint32>(r);
}

double divide(double numerator, double denominator)
{
    // A zero denominator is refused before dividing. A quotient that overflows to inf, or comes
    // out NaN, raises overflow instead.
    if (denominator == 0.0)
        throw AppError::divisionByZero(QStringLiteral("divide"));
    const double q = numerator / denominator;
    if (!std::isfinite(q))
        throw AppError::overflow(QStringLiteral("divide"));
    return q;
}

std::optional<int> mirrorWholeNumber(const QVariant &value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    // Numbers also pass through their text form, so 20 and "20" are read alike.
    const QString text = value.toString().trimmed();
    if (!isNumericText(text))
        return std::nullopt;
    const double d = text.toDouble();
    // Fractions and magnitudes above a million give nothing; for example, "20.5" or 2000000.
    if (d != std::floor(d) || std::fabs(d) > 1e6)
        return std::nullopt;
    return int(d);
}

} // namespace jvane
