#pragma once

#include <QString>

namespace jvane {

// One setting file as the wizard lists it: its name and the row it came from.
struct ExchangeEntry {
    QString name;
    qint64 key = -1;  // the row in its file; -1: the first row of that name
    friend bool operator==(const ExchangeEntry &, const ExchangeEntry &) = default;
};

} // namespace jvane
