#pragma once

#include "link/ConverterLine.h"

#include <QTest>

namespace jvane::test {

// The line of a panel context whose users must not talk to the converter: any exchange fails
// the test.
struct NoLine : ConverterLine {
    ExchangeResult exchange(const QString &command, double, int, int) override
    {
        [&] { QFAIL(qPrintable(QStringLiteral("unexpected exchange: ") + command)); }();
        return std::nullopt;
    }
};

} // namespace jvane::test
