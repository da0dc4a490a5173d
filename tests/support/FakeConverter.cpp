/*
 * Plays the converter's side of the command exchange for tests. receive() gathers written bytes
 * into CR LF lines. replyTo() lets a hook answer first, and otherwise ownReply() applies the
 * scripted overrides and then the converter's own rules. package() cuts each reply into the chunks
 * a port hands out. After "update!", takeRaw() reads the same pending buffer as a firmware stream
 * until an ending word, and feeds whatever follows back through receive() as commands.
 */
#include "support/FakeConverter.h"

#include <algorithm>

namespace jvane::test {

// These are the only settings present at start; a query of any other name answers "0" until
// something stores it.
FakeConverter::FakeConverter()
{
    // What a freshly powered converter reports.
    const std::pair<const char *, const char *> defaults[] = {
        {"in.format", "0"},     {"out.format", "10"},   {"hdout.slow", "0"},
        {"in.status", "2"},     {"in.toth", "0"},       {"in.totv", "0"},
        {"version.ver", "0.98"}, {"system.config", "\"SDIN,HDIN,SDOUT,HDOUT,RGBIN\""},
        {"in.aspect", "1.33333"}, {"out.aspect", "1.77778"}, {"conv.zoom", "1"},
        {"conv.vscale", "1"},   {"in.framing", "3"},    {"out.framing", "1"},
        {"out.genlock", "0"},   {"framea.offset", "0"},
    };
    for (const auto &[name, value] : defaults)
        settings_.insert(QString::fromLatin1(name), QString::fromLatin1(value));
}

QList<QByteArray> FakeConverter::receive(const QByteArray &bytes)
{
    // The observer sees each write whole, before it is split into lines, so it also sees partial
    // lines and firmware bytes.
    if (observer_)
        observer_(bytes);
    QList<QByteArray> replies;
    if (rawMode_) {
        pending_ += bytes;
        return takeRaw();
    }
    pending_ += bytes;
    for (;;) {
        // Only complete lines are answered; a tail without CR LF waits in pending_. For example,
        // "in.format?" followed by "\r\n" in a second write gives one reply.
        const qsizetype end = pending_.indexOf("\r\n");
        if (end < 0)
            break;
        const QString line = QString::fromLatin1(pending_.left(end));
        pending_.remove(0, end + 2);
        received_ += line;
        const QString reply = replyTo(line);
        // An empty reply, from silence or an empty fixed answer, adds no chunks at all.
        if (!reply.isEmpty())
            replies += package(reply);
        if (rawMode_) {
            // What follows "update!" is the firmware stream.
            replies += takeRaw();
            // takeRaw() has already consumed the rest of pending_, and if the transfer ended it
            // has already answered what followed, so looping on would process nothing or process
            // it twice.
            break;
        }
    }
    return replies;
}

QString FakeConverter::replyTo(const QString &line)
{
    QString reply;
    // A hook that returns true overrides everything else, including fixed answers, silence and
    // error codes.
    if (hook_ && hook_(line, reply))
        return reply;
    return ownReply(line);
}

QString FakeConverter::ownReply(const QString &line)
{
    // Fixed answers are checked first, so they win over silence, an error code, garbage and the
    // unknown code.
    if (answers_.contains(line))
        return answers_.value(line);
    if (silent_)
        return QString();
    if (!errorCode_.isEmpty())
        return errorCode_;
    if (garbage_)
        return QStringLiteral("\x7f#?garbage");
    if (!unknownCode_.isEmpty() && !knows(line))
        return unknownCode_;

    // With the defaults, "in.status?" answers "201;in.status=2;".
    if (line.endsWith(QLatin1Char('?'))) {
        const QString name = line.chopped(1);
        return QStringLiteral("201;%1=%2;").arg(name, settings_.value(name, QStringLiteral("0")));
    }
    QString body = line;
    // "Do/{a=1;b=2;}!" becomes "a=1;b=2;" and is stored like plain settings.
    if (body.startsWith(QLatin1String("do/{"), Qt::CaseInsensitive) && body.endsWith(QLatin1String("}!")))
        body = body.mid(4).chopped(2);
    if (body.endsWith(QLatin1Char(';'))) {
        for (const QString &item : body.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            // An item with nothing before '=' answers "400", but earlier items in the same line
            // stay stored.
            if (eq <= 0)
                return QStringLiteral("400");
            settings_.insert(item.left(eq).trimmed(), item.mid(eq + 1));
        }
        return QStringLiteral("200");
    }
    // Only the exact lowercase "update!" starts a transfer. It still answers "200", and receive()
    // then passes the rest of the write to takeRaw().
    if (line == QLatin1String("update!")) {
        rawMode_ = true;
        transferEnd_ = TransferEnd::None;
    }
    return QStringLiteral("200");
}

bool FakeConverter::knows(const QString &line)
{
    // The names the converter answers to and takes settings of (letter case does not matter).
    static const QStringList names{
        QStringLiteral("conv.hchoice"),  QStringLiteral("conv.hfilter"), QStringLiteral("conv.vchoice"),
        QStringLiteral("conv.vfilter"),  QStringLiteral("conv.vscale"),  QStringLiteral("conv.zoom"),
        QStringLiteral("framea.offset"), QStringLiteral("hdout.slow"),   QStringLiteral("in.aspect"),
        QStringLiteral("in.format"),     QStringLiteral("in.framing"),   QStringLiteral("in.h"),
        QStringLiteral("in.nh"),         QStringLiteral("in.nho"),       QStringLiteral("in.nv"),
        QStringLiteral("in.nvo"),        QStringLiteral("in.status"),    QStringLiteral("in.toth"),
        QStringLiteral("in.totv"),       QStringLiteral("in.w"),         QStringLiteral("in.x"),
        QStringLiteral("in.xm"),         QStringLiteral("in.y"),         QStringLiteral("in.ym"),
        QStringLiteral("out.aspect"),    QStringLiteral("out.format"),   QStringLiteral("out.framing"),
        QStringLiteral("out.genlock"),   QStringLiteral("out.h"),        QStringLiteral("out.w"),
        QStringLiteral("out.x"),         QStringLiteral("out.xm"),       QStringLiteral("out.y"),
        QStringLiteral("out.ym"),        QStringLiteral("pat.a"),        QStringLiteral("pat.enable"),
        QStringLiteral("pat.pattern"),   QStringLiteral("rgbin.hrate"),  QStringLiteral("rgbin.lrate"),
        QStringLiteral("rgbin.trilevel"), QStringLiteral("system.config"), QStringLiteral("version.id"),
        QStringLiteral("version.ver"),
    };
    static const QStringList actions{QStringLiteral("reset"), QStringLiteral("bump"), QStringLiteral("freeze"),
                                     QStringLiteral("thaw"), QStringLiteral("update")};
    // Names are trimmed and compared in any letter case. "save/3!" is known, but "save/x!" and
    // "keep!" are not.
    const auto known = [](const QString &name) { return names.contains(name.trimmed(), Qt::CaseInsensitive); };

    if (line.endsWith(QLatin1Char('?')))
        return known(line.chopped(1));
    QString body = line;
    if (body.startsWith(QLatin1String("do/{"), Qt::CaseInsensitive) && body.endsWith(QLatin1String("}!")))
        body = body.mid(4).chopped(2);
    else if (body.endsWith(QLatin1Char('!'))) {
        const QString action = body.chopped(1);
        const qsizetype slash = action.indexOf(QLatin1Char('/'));
        if (slash < 0)
            return actions.contains(action, Qt::CaseInsensitive);
        bool number = false;
        action.mid(slash + 1).toInt(&number);
        const QString verb = action.left(slash);
        return number && (verb.compare(QLatin1String("save"), Qt::CaseInsensitive) == 0
                          || verb.compare(QLatin1String("load"), Qt::CaseInsensitive) == 0);
    }
    if (!body.endsWith(QLatin1Char(';')))
        return false;
    const QStringList items = body.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // An empty block such as "do/{}!" is unknown, and a single unknown item makes the whole line
    // unknown.
    return !items.isEmpty() && std::all_of(items.begin(), items.end(), [&](const QString &item) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        return eq > 0 && known(item.left(eq));
    });
}

// Takes pending_ from the front while raw mode lasts. It stops at an incomplete record or ending
// word so that the next write can finish it.
QList<QByteArray> FakeConverter::takeRaw()
{
    static const QByteArray abortText(AbortText);
    QList<QByteArray> replies;
    while (rawMode_ && !pending_.isEmpty()) {
        const char first = pending_.at(0);
        if (first == 'S') {
            if (pending_.size() < 4)
                break;
            bool ok = false;
            // Characters 2 and 3 give the byte count in hex. "S113…" gives 0x13 = 19, so the
            // record is 4 + 2·19 = 42 characters. A count that is not hex falls through, and only
            // the 'S' is taken.
            const int count = pending_.mid(2, 2).toInt(&ok, 16);
            if (ok) {
                const qsizetype length = 4 + 2 * qsizetype(count);
                if (pending_.size() < length)
                    break;
                raw_ += pending_.left(length);
                pending_.remove(0, length);
                ++rawRecords_;
                continue;
            }
        } else if (first == 'Y') {
            endTransfer(TransferEnd::Saved, 1);
            replies += package(QStringLiteral("200"));
            continue;
        } else if (first == 'N') {
            if (pending_.size() < 2)
                break;
            // An 'N' not followed by 'o' is kept as one byte of data.
            if (pending_.startsWith("No")) {
                endTransfer(TransferEnd::Discarded, 2);
                replies += package(QStringLiteral("200"));
                continue;
            }
        } else if (first == 'U') {
            // While pending_ is still a prefix of the abort text, it waits; once pending_ differs
            // from the abort text, the 'U' is taken as data.
            if (pending_.size() < abortText.size() && abortText.startsWith(pending_))
                break;
            if (pending_.startsWith(abortText)) {
                endTransfer(TransferEnd::Aborted, abortText.size());
                replies += package(QStringLiteral("200"));
                continue;
            }
        } else if (pending_.startsWith("\r\n")) {
            endTransfer(TransferEnd::LineEnd, 2);
            replies += package(QStringLiteral("200"));
            continue;
        } else if (first == '\r' && pending_.size() < 2) {
            break;
        }
        // Not a record nor a word that ends the transfer: taken as it is.
        raw_ += pending_.left(1);
        pending_.remove(0, 1);
    }
    // Bytes after the ending word in the same write are commands again and are parsed as lines.
    if (!rawMode_ && !pending_.isEmpty()) {
        const QByteArray rest = pending_;
        pending_.clear();
        replies += receive(rest);
    }
    return replies;
}

void FakeConverter::endTransfer(TransferEnd how, qsizetype consumed)
{
    // raw_ and rawRecords_ keep their totals across transfers; only the ending word is dropped.
    pending_.remove(0, consumed);
    rawMode_ = false;
    transferEnd_ = how;
}

QList<QByteArray> FakeConverter::package(const QString &reply) const
{
    const QByteArray whole = reply.toLatin1() + "\r\n";
    QList<QByteArray> chunks;
    // Ceiling division gives the piece size. "200" plus CR LF is 5 bytes, and 2 pieces give size
    // 3, producing "200" and CR LF. Asking for more pieces than there are bytes gives one-byte
    // pieces.
    const qsizetype size = (whole.size() + split_ - 1) / split_;
    for (qsizetype at = 0; at < whole.size(); at += size)
        chunks += whole.mid(at, size);
    return chunks;
}

} // namespace jvane::test
