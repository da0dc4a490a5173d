#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace jvane::test {

// The converter's side of the command language, without a line: it takes the bytes the panel
// writes, keeps the settings, and says what it answers, as the chunks the panel will read.
//   "name?"               -> "201;name=value;" CR LF
//   "name=value;"         -> stores it, "200" CR LF
//   "Do/{a=1;b=2;}!"      -> stores each item, "200" CR LF (also "DO/{" and "do/{")
//   any other action "x!" -> "200" CR LF
// Behaviour can be scripted: silence, an error code, a reply split over reads, garbage, or a
// fixed answer to one command.
class FakeConverter {
public:
    FakeConverter();

    // Feed what the panel wrote; returns the reply chunks (empty when silent). Text without a
    // line end is held until the line end comes.
    QList<QByteArray> receive(const QByteArray &bytes);

    QString value(const QString &name) const { return settings_.value(name); }
    void setValue(const QString &name, const QString &value) { settings_.insert(name, value); }
    const QHash<QString, QString> &settings() const { return settings_; }

    // Every complete command line received, without its line end, in order.
    const QStringList &received() const { return received_; }
    void clearReceived() { received_.clear(); }
    // Bytes received while in raw mode (a firmware transfer: records without line ends).
    const QByteArray &rawData() const { return raw_; }

    void setSilent(bool silent) { silent_ = silent; }
    bool silent() const { return silent_; }
    // Answer every command with this code (e.g. "420") instead of its normal reply.
    void setErrorCode(const QString &code) { errorCode_ = code; }
    // Answer only the commands outside the converter's vocabulary with this code; empty: answer
    // every well-formed command as if it were known.
    void setUnknownCode(const QString &code) { unknownCode_ = code; }
    // Whether the converter understands this command line (queries and settings of its names,
    // blocks of them, and its actions).
    static bool knows(const QString &line);
    // Deliver each reply in this many pieces (1 = whole).
    void setSplitReplies(int pieces) { split_ = qMax(1, pieces); }
    void setGarbage(bool garbage) { garbage_ = garbage; }
    // A fixed answer (without line end) to one command line; an empty answer means silence.
    void setAnswer(const QString &command, const QString &answer) { answers_.insert(command, answer); }
    // Custom handling: return true when the hook produced the reply itself.
    using Hook = std::function<bool(const QString &line, QString &reply)>;
    void setHook(Hook hook) { hook_ = std::move(hook); }
    // What the converter answers to a line by its own rules, the hook left out (a hook that
    // answers late takes the answer from here); settings in the line are stored.
    QString ownReply(const QString &line);

    // Sees every write as it arrives, before it is taken apart (e.g. to model a line's timing).
    using Observer = std::function<void(const QByteArray &bytes)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    // After "update!" the converter takes raw bytes until one of the words that end a transfer.
    // Records are taken whole (their length comes from their byte count); between records,
    // "Y" stores the new firmware, "No" discards it and the abort text stops the transfer, each
    // written without a line end; any other text up to a line end also ends the transfer.
    void setRawMode(bool raw) { rawMode_ = raw; }
    bool rawMode() const { return rawMode_; }

    enum class TransferEnd { None, Saved, Discarded, Aborted, LineEnd };
    // How the last transfer ended (None while it runs or before the first one).
    TransferEnd transferEnd() const { return transferEnd_; }
    // Records taken whole in raw mode, over all transfers.
    int rawRecords() const { return rawRecords_; }
    static constexpr const char *AbortText = "U561678181040473mhjaqv89";

private:
    QString replyTo(const QString &line);
    QList<QByteArray> package(const QString &reply) const;
    QList<QByteArray> takeRaw();
    void endTransfer(TransferEnd how, qsizetype consumed);

    QHash<QString, QString> settings_;
    QHash<QString, QString> answers_;
    QStringList received_;
    QByteArray pending_;
    QByteArray raw_;
    QString errorCode_;
    QString unknownCode_;
    Hook hook_;
    Observer observer_;
    int split_ = 1;
    bool silent_ = false;
    bool garbage_ = false;
    bool rawMode_ = false;
    TransferEnd transferEnd_ = TransferEnd::None;
    int rawRecords_ = 0;
};

} // namespace jvane::test
