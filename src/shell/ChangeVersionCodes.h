#pragma once

#include <QByteArray>
#include <QString>

namespace jvane {

class RandomSource;

// The challenge and answer of the Change Version function, keyed with the configured service
// access code (defaultServiceCode(), the same code Main starts with). Service staff who know the
// configured code compute the answer to a challenge c as the first eight bytes of
// HMAC-SHA256(key = code, message = c in decimal), read as a big-endian number, modulo 10^8,
// written with eight digits.
class ChangeVersionCodes {
public:
    static constexpr int FirstChallenge = 1;
    static constexpr int LastChallenge = 200;

    explicit ChangeVersionCodes(const QString &serviceCode);

    // Eight decimal digits; challenges outside 1..200 have no answer (empty).
    QString answer(int challenge) const;

    // For a challenge from 1 to 200 the accepted code becomes its answer; any other leaves
    // it as it is.
    void LookupServiceCode(int challenge, QString &ServiceCode) const;

    // A challenge from 1 to 200, each equally likely: a single-precision draw times 200,
    // halves to even, with 0 folded onto 200 (0 and 200 each take half a step).
    static int drawChallenge(RandomSource &random);

private:
    QByteArray key_;
};

} // namespace jvane
