#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace jvane {

// Number rules of the wire and of the stored settings: one place, used by every builder.

// General number format: at most 15 significant digits, no trailing zeros, exponent form only
// below 1E-04 or from 1E+15 in magnitude ("1E-05", "1.5E+16"), always a point as separator.
QString numberText(double value);

// A whole number in decimal, minus sign for negatives, nothing else.
QString wholeText(qint64 value);

// A variant written by the conversion that fits what it holds: whole number, number or text.
// Empty writes as "0" (an empty cell counts as 0 everywhere it is read).
QString variantText(const QVariant &value);

// Halves to even (never qRound, which rounds halves away from zero).
double roundHalfEven(double value, int decimals = 0);

// Text or number to a Double; text must spell a number (point separator), else error 13.
// Empty and null read as 0.
double toDouble(const QVariant &value);

// Conversion to a 16-bit Integer with halves to even; error 6 outside -32768..32767,
// error 13 for text that is not a number.
qint16 toInt16(const QVariant &value);
qint16 toInt16(double value);

// Conversion to a 32-bit Long with halves to even; error 6 outside its range.
qint32 toInt32(const QVariant &value);

// Division that raises error 11 instead of producing inf or NaN.
double divide(double numerator, double denominator);

// True when the text spells a number the way the converter and the database write them.
bool isNumericText(const QString &text);

// True for a variant holding a whole number (an integer type or a boolean).
bool isWholeNumberType(const QVariant &value);

// True for a variant that counts as empty (invalid, null or an empty text).
bool isEmptyValue(const QVariant &value);

// A mirror value read as a whole number, when it is one ("20", 20, -3); else nothing (an empty
// value, a text, a fraction or a number beyond a million).
std::optional<int> mirrorWholeNumber(const QVariant &value);

} // namespace jvane
