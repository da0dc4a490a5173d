/*
 * Maps numeric video format codes to rows of the Formats table and derives a code's lookup,
 * family, captions, read-outs and fit class from those rows. Text from the settings mirror enters
 * through formatCodeOf, which raises on blank or non-numeric text, or through standardOf, which
 * never raises. Both feed findFormat's linear search. formatAt raises where findFormat would
 * return nullptr. Captions and read-outs pick the slow column only when hdOutSlow is exactly 1.
 */
#include "wire/VideoStandards.h"

#include "common/AppError.h"
#include "common/Numbers.h"
#include "wire/AnswerNumbers.h"

#include <QRegularExpression>

#include <cmath>

namespace jvane {

// Blank text raises before conversion. Text that is a number but not a whole int gives
// NoFormatCode, e.g. "10.5" fails the floor test.
int formatCodeOf(const QString &text)
{
    // An empty text is no number either: the mirror always holds a code.
    if (text.trimmed().isEmpty())
        throw AppError::typeMismatch(QStringLiteral("formatCodeOf"));
    const double value = toDouble(QVariant(text));
    // The lower bound is min()+1, so text naming exactly INT_MIN also gives NoFormatCode and that
    // value stays reserved for "no code".
    if (value != std::floor(value) || value < std::numeric_limits<int>::min() + 1.0
        || value > std::numeric_limits<int>::max())
        return NoFormatCode;
    return int(value);
}

// Codes in Formats are unique, so the first match is the only one. The pointer refers into the
// static table and never dangles.
const FormatInfo *findFormat(int code)
{
    for (const FormatInfo &f : Formats)
        if (f.code == code)
            return &f;
    return nullptr;
}

std::optional<int> standardOf(const QString &formatText)
{
    const auto value = answerNumber(formatText);
    // Every code lies within 0 to 99.
    if (!value || !(std::fabs(*value) <= 99) || *value != std::floor(*value))
        return std::nullopt;
    const int code = int(*value);
    if (!findFormat(code))
        return std::nullopt;
    return code;
}

bool namesStandard(const QString &formatText, int code)
{
    // An empty optional never equals an int, so text naming no standard gives false for every
    // code.
    return standardOf(formatText) == code;
}

const FormatInfo &formatAt(int code)
{
    const FormatInfo *f = findFormat(code);
    if (!f)
        throw AppError::subscriptOutOfRange(QStringLiteral("formatAt"));
    return *f;
}

// Uses ranges only, not the table: 4..9 give SD and 17..19 give HD although they have no row.
FormatFamily familyOf(int code)
{
    if (code < 0)
        return FormatFamily::None;
    if (code <= 9)
        return FormatFamily::SD;
    if (code <= 19)
        return FormatFamily::HD;
    return FormatFamily::RGB;
}

QString outputCaption(int code, int hdOutSlow)
{
    const FormatInfo &f = formatAt(code);
    // Raises through formatAt for a code with no row. Any hdOutSlow other than 1 picks the regular
    // caption.
    return QString::fromLatin1(hdOutSlow == 1 ? f.outCaptionSlow : f.outCaptionRegular);
}

std::optional<QString> inputReadout(int code)
{
    const FormatInfo *f = findFormat(code);
    if (!f)
        return std::nullopt;
    // HD rows have an empty readout, so the text is built from the caption instead, e.g. code 12
    // gives "HD 720p-60/59.9".
    if (f->family == FormatFamily::HD)
        return QStringLiteral("HD ") + QString::fromLatin1(f->inCaption);
    return QString::fromLatin1(f->readout);
}

std::optional<QString> outputReadout(int code, int hdOutSlow)
{
    const FormatInfo *f = findFormat(code);
    // Returning before outputCaption means an unknown code never raises here.
    if (!f)
        return std::nullopt;
    if (f->family == FormatFamily::HD)
        return QStringLiteral("HD ") + outputCaption(code, hdOutSlow);
    return QString::fromLatin1(f->readout);
}

QString hdClockCaption(int hdOutSlow)
{
    return QString::fromLatin1(hdOutSlow == 1 ? HdClockSlowCaption : HdClockRegularCaption);
}

void GetFormatClasses(const SettingsMirror &mirror, int &inputClass, int &outputClass)
{
    // A blank or non-numeric format text raises from formatCodeOf. NoFormatCode finds no row and
    // leaves the argument as passed.
    if (const FormatInfo *f = findFormat(formatCodeOf(mirror.InFormat)))
        inputClass = f->fitClass;
    if (const FormatInfo *f = findFormat(formatCodeOf(mirror.OutFormat)))
        outputClass = f->fitClass;
}

QString formatCodeText(const QString &text)
{
    // The anchors demand the whole text, so " 10", "10.0", "+5" and empty text all raise. Matching
    // text is returned unchanged.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        throw AppError::typeMismatch(QStringLiteral("formatCodeText"));
    return text;
}

} // namespace jvane
