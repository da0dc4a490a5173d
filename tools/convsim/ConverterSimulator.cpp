#include "ConverterSimulator.h"

#include <QSocketNotifier>

#include <unistd.h>

namespace jvane::sim {

ConverterSimulator::ConverterSimulator(QTextStream &log, QObject *parent) : QObject(parent), log_(log)
{
    if (!pty_.isValid())
        return;
    notifier_ = new QSocketNotifier(pty_.masterFd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ConverterSimulator::readAvailable);
}

void ConverterSimulator::readAvailable()
{
    char buf[4096];
    QByteArray got;
    for (;;) {
        const ssize_t n = ::read(pty_.masterFd(), buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, n);
    }
    if (got.isEmpty())
        return;
    const bool wasRaw = converter_.rawMode();
    const QList<QByteArray> replies = converter_.receive(got);
    if (wasRaw)
        log_ << "[raw " << got.size() << " bytes]" << Qt::endl;
    for (qsizetype i = logged_; i < converter_.received().size(); ++i)
        log_ << converter_.received().at(i) << Qt::endl;
    logged_ = converter_.received().size();
    for (const QByteArray &chunk : replies)
        pty_.write(chunk);
}

} // namespace jvane::sim
