#pragma once

#include <QString>

#include <optional>

namespace jvane {

// A number read out of the value of a converter's answer. An answer that holds no usable number
// (text, nothing at all, a number no double can hold) reads as nothing, never as 0 or as the
// value in force: each caller says what the missing reading costs it.

// The value as a finite number; blanks around it are not part of it.
std::optional<double> answerNumber(const QString &value);

// The value as a 16-bit Integer, halves to even; nothing where the rounded number lies beyond
// -32768..32767.
std::optional<qint16> answerWhole(const QString &value);

} // namespace jvane
