/*
 * Turns a challenge number into its eight-digit answer by taking an HMAC-SHA256 over the service
 * code, and draws the challenges shown to the operator.
 */
#include "shell/ChangeVersionCodes.h"

#include "common/RandomSource.h"

#include <QMessageAuthenticationCode>

#include <cfenv>
#include <cmath>

namespace jvane {

ChangeVersionCodes::ChangeVersionCodes(const QString &serviceCode) : key_(serviceCode.toUtf8()) {}

QString ChangeVersionCodes::answer(int challenge) const
{
    // A challenge outside the range, such as 0 or 201, gets an empty string before any hashing.
    if (challenge < FirstChallenge || challenge > LastChallenge)
        return QString();
    const QByteArray mac = QMessageAuthenticationCode::hash(QByteArray::number(challenge), key_,
                                                            QCryptographicHash::Sha256);
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(mac.at(i));
    // Only the first eight MAC bytes are used, and the remainder is zero-padded to eight digits,
    // so a remainder of 1234 is written "00001234".
    return QStringLiteral("%1").arg(value % 100000000ULL, 8, 10, QLatin1Char('0'));
}

void ChangeVersionCodes::LookupServiceCode(int challenge, QString &ServiceCode) const
{
    if (challenge >= FirstChallenge && challenge <= LastChallenge)
        ServiceCode = answer(challenge);
}

int ChangeVersionCodes::drawChallenge(RandomSource &random)
{
    // nearbyint follows the current rounding mode, so round-to-nearest (halves to even) is set
    // before it is used.
    if (std::fegetround() != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const float x = float(random.next());
    // For example, a draw of 0.4987 gives 99.74 and so 100, while 0.0012 gives 0.24 and so 0,
    // which becomes 200.
    const int c = int(std::nearbyint(x * 200.0f));
    // A challenge of 0 would keep the previous answer valid: it stands for 200 instead.
    return c <= 0 ? LastChallenge : c;
}

} // namespace jvane
