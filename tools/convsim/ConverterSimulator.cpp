#include "ConverterSimulator.h"

#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace jvane::sim {

namespace {

// Bytes taken in one piece once the line has carried them (about 8 ms at 3840 bytes a second).
constexpr double PieceBytes = 32;
// A paced reader may run ahead of the rate by this much at most: enough to make up for a timer
// that fires late, so the long-run rate is the line's own.
constexpr double BurstBytes = 128;

const char *endName(test::FakeConverter::TransferEnd end)
{
    switch (end) {
    case test::FakeConverter::TransferEnd::Saved:
        return "saved";
    case test::FakeConverter::TransferEnd::Discarded:
        return "discarded";
    case test::FakeConverter::TransferEnd::Aborted:
        return "aborted";
    case test::FakeConverter::TransferEnd::LineEnd:
        return "ended by a line end";
    case test::FakeConverter::TransferEnd::None:
        break;
    }
    return "running";
}

} // namespace

ConverterSimulator::ConverterSimulator(QTextStream &log, QObject *parent) : QObject(parent), log_(log)
{
    if (!pty_.isValid())
        return;
    notifier_ = new QSocketNotifier(pty_.masterFd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ConverterSimulator::readAvailable);
}

void ConverterSimulator::setPace(int bytesPerSecond)
{
    pace_ = std::max(0, bytesPerSecond);
    tokens_ = 0;
    paceClock_.start();
    lastRefill_ = 0;
    if (!resume_) {
        resume_ = new QTimer(this);
        resume_->setSingleShot(true);
        resume_->setTimerType(Qt::PreciseTimer);
        connect(resume_, &QTimer::timeout, this, [this] {
            if (notifier_)
                notifier_->setEnabled(true);
            readAvailable();
        });
    }
}

bool ConverterSimulator::setRawOutput(const QString &path)
{
    rawOut_.setFileName(path);
    return rawOut_.open(QIODevice::WriteOnly | QIODevice::Append);
}

void ConverterSimulator::setStream(int bytesPerSecond)
{
    streamRate_ = std::max(0, bytesPerSecond);
    if (!streamTimer_) {
        streamTimer_ = new QTimer(this);
        streamTimer_->setTimerType(Qt::PreciseTimer);
        streamTimer_->setInterval(10);
        connect(streamTimer_, &QTimer::timeout, this, &ConverterSimulator::streamSome);
    }
    streamDue_ = 0;
    streamClock_.start();
    if (streamRate_ > 0)
        streamTimer_->start();
    else
        streamTimer_->stop();
}

void ConverterSimulator::streamSome()
{
    // What the rate allows up to now, in whole status lines; a reader that falls behind holds
    // the line up as a real one would (the bytes wait in the pseudo-terminal).
    static const QByteArray line = QByteArrayLiteral("201;in.status=3;\r\n");
    const qint64 allowed = qint64(double(streamClock_.nsecsElapsed()) * 1e-9 * streamRate_);
    while (streamDue_ + line.size() <= allowed && streamBacklog_.size() < 1024 * 1024) {
        streamBacklog_ += line;
        streamDue_ += line.size();
    }
    while (!streamBacklog_.isEmpty()) {
        const ssize_t n = ::write(pty_.masterFd(), streamBacklog_.constData(), size_t(streamBacklog_.size()));
        if (n <= 0)
            break;
        streamBacklog_.remove(0, n);
        streamed_ += n;
    }
}

qsizetype ConverterSimulator::budget()
{
    const qint64 now = paceClock_.nsecsElapsed();
    tokens_ = std::min(BurstBytes, tokens_ + double(now - lastRefill_) * 1e-9 * pace_);
    lastRefill_ = now;
    return qsizetype(std::floor(tokens_));
}

void ConverterSimulator::pauseUntilBudget()
{
    // Stop listening until the line has carried enough for the next piece; otherwise the
    // notifier would fire again at once for the bytes left waiting.
    notifier_->setEnabled(false);
    const double missing = PieceBytes - tokens_;
    resume_->start(std::max(1, int(std::ceil(missing * 1000.0 / pace_))));
}

void ConverterSimulator::readAvailable()
{
    char buf[4096];
    QByteArray got;
    if (pace_ > 0) {
        const qsizetype allowed = budget();
        if (allowed <= 0) {
            pauseUntilBudget();
            return;
        }
        const ssize_t n = ::read(pty_.masterFd(), buf, size_t(std::min<qsizetype>(allowed, sizeof buf)));
        if (n > 0) {
            got.append(buf, n);
            tokens_ -= double(n);
            if (n == allowed)
                pauseUntilBudget();
        }
    } else {
        for (;;) {
            const ssize_t n = ::read(pty_.masterFd(), buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
    }
    if (!got.isEmpty())
        handle(got);
}

bool ConverterSimulator::setStateFile(const QString &path)
{
    statePath_ = path;
    kept_.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // One "name=value" a line, as written below.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            kept_.insert(line.left(eq), line.mid(eq + 1));
    }
    for (auto it = kept_.cbegin(); it != kept_.cend(); ++it)
        converter_.setValue(it.key(), it.value());
    return true;
}

void ConverterSimulator::keepChanges(const QHash<QString, QString> &before)
{
    bool changed = false;
    const QHash<QString, QString> &now = converter_.settings();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (before.value(it.key()) != it.value() || !before.contains(it.key())) {
            kept_.insert(it.key(), it.value());
            changed = true;
        }
    }
    if (!changed)
        return;
    QStringList names = kept_.keys();
    names.sort();
    // Written whole and swapped in, so a simulator ended midway leaves the last full state.
    QSaveFile file(statePath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        log_ << "[state not written: " << statePath_ << "]" << Qt::endl;
        return;
    }
    for (const QString &name : names)
        file.write((name + QLatin1Char('=') + kept_.value(name) + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        log_ << "[state not written: " << statePath_ << "]" << Qt::endl;
}

void ConverterSimulator::handle(const QByteArray &got)
{
    const bool wasRaw = converter_.rawMode();
    const QHash<QString, QString> before = statePath_.isEmpty() ? QHash<QString, QString>() : converter_.settings();
    const QList<QByteArray> replies = converter_.receive(got);
    if (!statePath_.isEmpty())
        keepChanges(before);
    if (wasRaw)
        log_ << "[raw " << got.size() << " bytes]" << Qt::endl;
    for (qsizetype i = logged_; i < converter_.received().size(); ++i)
        log_ << converter_.received().at(i) << Qt::endl;
    logged_ = converter_.received().size();
    const QByteArray &raw = converter_.rawData();
    if (rawOut_.isOpen() && raw.size() > rawWritten_) {
        rawOut_.write(raw.mid(rawWritten_));
        rawOut_.flush();
    }
    rawWritten_ = raw.size();
    if (converter_.transferEnd() != lastEnd_) {
        lastEnd_ = converter_.transferEnd();
        if (lastEnd_ != test::FakeConverter::TransferEnd::None)
            log_ << "[transfer " << endName(lastEnd_) << ", " << converter_.rawRecords() << " records, "
                 << raw.size() << " bytes in all]" << Qt::endl;
    }
    if (lateMs_ > 0 && !replies.isEmpty()) {
        // Timers of equal interval fire in the order started, so late answers keep their order.
        QTimer::singleShot(lateMs_, Qt::PreciseTimer, this, [this, replies] {
            for (const QByteArray &chunk : replies)
                pty_.write(chunk);
        });
        return;
    }
    for (const QByteArray &chunk : replies)
        pty_.write(chunk);
}

} // namespace jvane::sim
