#pragma once

#include <QRandomGenerator>

namespace jvane {

// Rnd: a value in [0, 1). Seeded from the system generator; tests fix the sequence.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next();

private:
    QRandomGenerator generator_{QRandomGenerator::securelySeeded()};
};

} // namespace jvane
