/*
 * Imitates a serial port: opening checks lists of existing and refused port numbers, writes are
 * recorded and passed to an optional converter whose reply chunks queue up, and each chunk becomes
 * readable through its own queued call on the event loop, which emits dataArrived. Reading takes
 * up to inputLen_ bytes, or everything when that is zero or less, and schedules the next chunk
 * only once the current one is taken, so a split reply arrives piece by piece. Hanging up closes
 * the port and reports lineFailed.
 */
#include "support/FakeCommPort.h"

#include "common/AppError.h"

#include <QMetaObject>

namespace jvane::test {

FakeCommPort::FakeCommPort(FakeConverter *converter, QObject *parent)
    : CommPort(parent), converter_(converter)
{
}

void FakeCommPort::setPortOpen(bool open)
{
    if (!open) {
        open_ = false;
        return;
    }
    // Opening an already open port fails with 8005 before the existence and refusal checks run.
    if (open_)
        throw AppError(8005, QStringLiteral("Port already open"), QStringLiteral("MSComm"));
    if (!existing_.contains(port_))
        throw AppError(errc::PortNotFound, QStringLiteral("Invalid port number"), QStringLiteral("MSComm"));
    if (refused_.contains(port_))
        throw AppError(errc::PortAlreadyOpen, QStringLiteral("Port already open"), QStringLiteral("MSComm"));
    open_ = true;
    ++openCount_;
}

void FakeCommPort::setOutput(const QString &text)
{
    if (!open_)
        throw AppError(errc::PortNotOpen, QStringLiteral("Operation valid only when the port is open"),
                       QStringLiteral("MSComm.Output"));
    writes_ += text;
    if (!converter_)
        return;
    const QList<QByteArray> chunks = converter_->receive(text.toLatin1());
    if (chunks.isEmpty())
        return;
    queued_ += chunks;
    // The flag keeps at most one delivery pending, however many writes queue chunks.
    if (!deliveryScheduled_) {
        deliveryScheduled_ = true;
        QMetaObject::invokeMethod(this, &FakeCommPort::deliverNext, Qt::QueuedConnection);
    }
}

void FakeCommPort::inject(const QByteArray &bytes)
{
    queued_ += bytes;
    if (!deliveryScheduled_) {
        deliveryScheduled_ = true;
        QMetaObject::invokeMethod(this, &FakeCommPort::deliverNext, Qt::QueuedConnection);
    }
}

void FakeCommPort::deliverNext()
{
    deliveryScheduled_ = false;
    // A port closed in the meantime leaves its queue unread.
    if (queued_.isEmpty() || !open_)
        return;
    readable_ += queued_.takeFirst();
    Q_EMIT dataArrived();
}

QString FakeCommPort::input()
{
    if (!open_)
        throw AppError(errc::PortNotOpen, QStringLiteral("Operation valid only when the port is open"),
                       QStringLiteral("MSComm.Input"));
    QByteArray taken;
    if (inputLen_ > 0) {
        taken = readable_.left(inputLen_);
        readable_.remove(0, taken.size());
    } else {
        taken = readable_;
        readable_.clear();
    }
    // The next piece of a split reply becomes readable only after this one was taken.
    if (!queued_.isEmpty() && !deliveryScheduled_) {
        deliveryScheduled_ = true;
        QMetaObject::invokeMethod(this, &FakeCommPort::deliverNext, Qt::QueuedConnection);
    }
    return QString::fromLatin1(taken);
}

void FakeCommPort::hangUp(const QString &reason)
{
    // Hanging up a closed port emits nothing.
    if (!open_)
        return;
    open_ = false;
    Q_EMIT lineFailed(reason);
}

} // namespace jvane::test
