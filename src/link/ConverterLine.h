#pragma once

#include "common/AppError.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace jvane {

// The converter's answer to one exchange: its reply line, the line's three-digit code and, for a
// checked "201" value reply, the value.
struct Reply {
    QString message;
    QString code;
    QVariant value;

    bool isValue() const { return code == QLatin1String("201"); }
    bool isDone() const { return code == QLatin1String("200"); }
};

// What one exchange brought: the converter's own answer when a usable one came (the optional's
// value), and whether the link has already told the operator what went wrong with this exchange
// (its "not valid" box, its time-out box, a line that broke meanwhile). A caller that finds no
// usable answer adds a box of its own only when `told` is false: one cause, one box.
struct ExchangeResult : std::optional<Reply> {
    using std::optional<Reply>::optional;
    bool told = false;
    // A reply line that did not end within the link's limit came (a caller that checks replies
    // itself names it; nothing of it is usable).
    bool overlong = false;
};

// The one way the program talks to the converter. Every caller decides on the answer of its own
// exchange, never on what an earlier one left behind.
//
//     if (const auto reply = line.exchange(QStringLiteral("version.ver?"), 0.1, state.AwaitReplies, 1);
//         reply && reply->isValue())
//         use(reply->value.toString());
class ConverterLine {
public:
    virtual ~ConverterLine() = default;

    // The check flag of a caller that names an unusable reply itself, in a box of its own that
    // says what the bad answer cost: a "201" reply is cut and acted on as with check 1, but a
    // refusal, a value reply that cannot be cut and an over-long line come back to the caller
    // (the refusal as its reply, the uncut one without a value, the long one as `overlong`)
    // instead of into the link's "not valid" box.
    static constexpr int CheckedByCaller = 2;

    // The command on the wire (text + CR LF) when the control mode lets it out, `delay` seconds
    // waited after writing; with `awaitReplies` 1 the reply awaited up to the time-out (with the
    // operator's time-out box), shown in the status bar; with `check` 1 a "201" reply is cut and
    // acted on and any code but "200"/"201" reported. Nothing when no usable reply came (gate
    // closed, no wait asked, time-out answered, unusable line, the line broke).
    virtual ExchangeResult exchange(const QString &command, double delay, int awaitReplies, int check) = 0;

    // The status poll's exchange: the same, except that it gives way (nothing, at once) to a
    // command exchange in progress, whose reply it must not take, and never marks the line busy
    // itself. A line without a status poll to stand aside for runs it as a command exchange.
    virtual ExchangeResult statusExchange(const QString &command, double delay, int awaitReplies, int check)
    {
        return exchange(command, delay, awaitReplies, check);
    }

    // A checked query whose answer is only weighed: a value reply the link cannot cut
    // ("201;in.format=abc;", "201;out.format=;") is no usable answer, and the caller goes on as
    // without one instead of ending where it stands.
    ExchangeResult query(const QString &command, double delay, int awaitReplies)
    {
        try {
            return exchange(command, delay, awaitReplies, 1);
        } catch (const AppError &e) {
            if (e.number() != errc::InvalidArgument)
                throw;
            return std::nullopt;
        }
    }
};

} // namespace jvane
