/*
 * Asks the converter for one setting's value through send(). answerTo turns each kind of failed or
 * unusable reply into a sentence naming the query, and valueOf returns only the value, dropping
 * any failure. unusableValue words a problem the caller finds in a value the same way.
 */
#include "video/ActionServices.h"

#include "common/MendedValues.h"
#include "link/ReplyReader.h"

#include <algorithm>

namespace jvane {

namespace {

// The converter's own codes are three digits; anything else is no reply of its.
bool isReplyCode(const QString &code)
{
    return code.size() == 3 && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); });
}

bool namesQuery(const Reply &reply, const QString &query)
{
    // The reply's setting name is compared, ignoring case, with the query less its last character.
    return CommandLink::splitValueReply(reply.message).name.compare(query.chopped(1), Qt::CaseInsensitive) == 0;
}

} // namespace

ActionServices::Answer ActionServices::answerTo(const QString &query, double delay) const
{
    const ExchangeResult reply = send(query, delay, ConverterLine::CheckedByCaller);
    Answer answer;
    if (!reply) {
        // A missing reply keeps what the exchange told in answer.told, and the problem says
        // whether the line was overlong or absent.
        answer.told = reply.told;
        answer.problem = reply.overlong ? QStringLiteral("answered \"%1\" with a line of more than %2 characters")
                                              .arg(query)
                                              .arg(ReplyReader::MaxLineLength)
                                        : QStringLiteral("gave no answer to \"%1\"").arg(query);
        return answer;
    }
    const QString shown = MendedValues::shownText(reply->message);
    // The tests run in order. A readable value for the asked setting is the answer; otherwise the
    // problem is an unreadable value, another setting's value, a done reply, a three-digit code
    // taken as a refusal, or anything else as no reply.
    if (reply->isValue() && reply->value.isValid() && namesQuery(*reply, query))
        answer.value = reply->value.toString();
    else if (reply->isValue() && !reply->value.isValid())
        answer.problem = QStringLiteral("answered \"%1\" with %2, which cannot be read").arg(query, shown);
    else if (reply->isValue())
        answer.problem = QStringLiteral("answered \"%1\" with %2, the value of another setting").arg(query, shown);
    else if (reply->isDone())
        answer.problem = QStringLiteral("answered \"%1\" with %2, which holds no value").arg(query, shown);
    else if (isReplyCode(reply->code))
        answer.problem = QStringLiteral("refused \"%1\" (reply %2)").arg(query, shown);
    else
        answer.problem = QStringLiteral("answered \"%1\" with %2, which is no reply").arg(query, shown);
    return answer;
}

QString ActionServices::unusableValue(const QString &query, const QString &value, const QString &reason)
{
    return QStringLiteral("answered \"%1\" with %2, which %3").arg(query, MendedValues::shownText(value), reason);
}

std::optional<QString> ActionServices::valueOf(const QString &query, double delay) const
{
    // Any failure, a value naming another setting included, gives nullopt with no reason.
    const auto reply = send(query, delay, 1);
    if (!reply || !reply->isValue() || !namesQuery(*reply, query))
        return std::nullopt;
    return reply->value.toString();
}

} // namespace jvane
