#include "support/FakeConverter.h"

namespace jvane::test {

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
    QList<QByteArray> replies;
    if (rawMode_) {
        // Firmware records come without line ends; a line-ended word ends the transfer.
        pending_ += bytes;
        const qsizetype end = pending_.indexOf("\r\n");
        if (end < 0) {
            raw_ += bytes;
            pending_.clear();
            return replies;
        }
        raw_ += pending_.left(end);
        const QByteArray rest = pending_.mid(end + 2);
        pending_.clear();
        rawMode_ = false;
        replies += package(QStringLiteral("200"));
        if (!rest.isEmpty())
            replies += receive(rest);
        return replies;
    }
    pending_ += bytes;
    for (;;) {
        const qsizetype end = pending_.indexOf("\r\n");
        if (end < 0)
            break;
        const QString line = QString::fromLatin1(pending_.left(end));
        pending_.remove(0, end + 2);
        received_ += line;
        const QString reply = replyTo(line);
        if (!reply.isEmpty())
            replies += package(reply);
    }
    return replies;
}

QString FakeConverter::replyTo(const QString &line)
{
    QString reply;
    if (hook_ && hook_(line, reply))
        return reply;
    if (answers_.contains(line))
        return answers_.value(line);
    if (silent_)
        return QString();
    if (!errorCode_.isEmpty())
        return errorCode_;
    if (garbage_)
        return QStringLiteral("\x7f#?garbage");

    if (line.endsWith(QLatin1Char('?'))) {
        const QString name = line.chopped(1);
        return QStringLiteral("201;%1=%2;").arg(name, settings_.value(name, QStringLiteral("0")));
    }
    QString body = line;
    if (body.startsWith(QLatin1String("do/{"), Qt::CaseInsensitive) && body.endsWith(QLatin1String("}!")))
        body = body.mid(4).chopped(2);
    if (body.endsWith(QLatin1Char(';'))) {
        for (const QString &item : body.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return QStringLiteral("400");
            settings_.insert(item.left(eq).trimmed(), item.mid(eq + 1));
        }
        return QStringLiteral("200");
    }
    if (line == QLatin1String("update!"))
        rawMode_ = true;
    return QStringLiteral("200");
}

QList<QByteArray> FakeConverter::package(const QString &reply) const
{
    const QByteArray whole = reply.toLatin1() + "\r\n";
    QList<QByteArray> chunks;
    const qsizetype size = (whole.size() + split_ - 1) / split_;
    for (qsizetype at = 0; at < whole.size(); at += size)
        chunks += whole.mid(at, size);
    return chunks;
}

} // namespace jvane::test
