#include "link/CommPort.h"

#include "common/AppError.h"
#include "link/PortOpenError.h"

#include <QFileInfo>
#include <QSerialPort>

namespace jvane {

QString serialDeviceName(int port)
{
    const QByteArray override = qgetenv(QStringLiteral("JVANE_COM%1").arg(port).toLatin1().constData());
    if (!override.isEmpty())
        return QString::fromLocal8Bit(override);
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}

namespace {

struct LineSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// "38400, n,8,1": baud, parity letter, data bits, stop bits; blanks are ignored.
LineSettings parseSettings(const QString &text)
{
    const QStringList parts = QString(text).remove(QLatin1Char(' ')).split(QLatin1Char(','));
    if (parts.size() != 4)
        throw AppError(380, QStringLiteral("Invalid property value"), QStringLiteral("MSComm"));
    LineSettings s;
    bool ok = false;
    s.baud = parts[0].toInt(&ok);
    if (!ok || s.baud <= 0)
        throw AppError(380, QStringLiteral("Invalid property value"), QStringLiteral("MSComm"));
    const QString parity = parts[1].toLower();
    if (parity == QLatin1String("n"))
        s.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        s.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        s.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        s.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        s.parity = QSerialPort::SpaceParity;
    else
        throw AppError(380, QStringLiteral("Invalid property value"), QStringLiteral("MSComm"));
    const int bits = parts[2].toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        throw AppError(380, QStringLiteral("Invalid property value"), QStringLiteral("MSComm"));
    s.dataBits = QSerialPort::DataBits(bits);
    if (parts[3] == QLatin1String("1"))
        s.stopBits = QSerialPort::OneStop;
    else if (parts[3] == QLatin1String("1.5"))
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (parts[3] == QLatin1String("2"))
        s.stopBits = QSerialPort::TwoStop;
    else
        throw AppError(380, QStringLiteral("Invalid property value"), QStringLiteral("MSComm"));
    return s;
}

// Why the line broke, in the operator's words. The system's own text for a hung-up or unplugged
// line ("No such file or directory", "Input/output error") names no cause anyone can act on.
QString lineFailureCause(QSerialPort::SerialPortError error, const QString &systemText)
{
    switch (error) {
    // A serial line fails a read or a write only when it is gone: a hung-up pseudo-terminal
    // reports a read error, an unplugged adapter a resource error.
    case QSerialPort::ResourceError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        return QStringLiteral("the serial device went away (unplugged, switched off, or its other end hung up)");
    case QSerialPort::PermissionError:
        return QStringLiteral("the serial device refused this program access");
    default:
        return QStringLiteral("the serial port reported a fault (%1)").arg(systemText);
    }
}

} // namespace

SerialCommPort::SerialCommPort(QObject *parent) : CommPort(parent), serial_(new QSerialPort(this))
{
    // The port is read only during exchanges: whatever the converter sends meanwhile must not
    // pile up without limit.
    connect(serial_, &QSerialPort::readyRead, this, [this] {
        takeArrived();
        Q_EMIT dataArrived();
    });
    connect(serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        switch (error) {
        case QSerialPort::NoError:
        case QSerialPort::TimeoutError:
            return;
        default:
            if (serial_->isOpen())
                fail(lineFailureCause(error, serial_->errorString()));
        }
    });
}

SerialCommPort::~SerialCommPort()
{
    if (serial_->isOpen()) {
        serial_->waitForBytesWritten(200);
        serial_->close();
    }
}

void SerialCommPort::setCommPort(int port)
{
    if (port < 1 || port > 16)
        throw AppError(8002, QStringLiteral("Invalid port number"), QStringLiteral("MSComm"));
    if (serial_->isOpen())
        throw AppError(8005, QStringLiteral("Port already open"), QStringLiteral("MSComm"));
    port_ = port;
}

void SerialCommPort::setSettings(const QString &settings)
{
    parseSettings(settings);
    settings_ = settings;
    if (serial_->isOpen()) {
        const LineSettings s = parseSettings(settings_);
        serial_->setBaudRate(s.baud);
        serial_->setParity(s.parity);
        serial_->setDataBits(s.dataBits);
        serial_->setStopBits(s.stopBits);
    }
}

bool SerialCommPort::portOpen() const
{
    return serial_->isOpen();
}

void SerialCommPort::setPortOpen(bool open)
{
    if (!open) {
        if (serial_->isOpen()) {
            // What was written goes out before the line is let go (Exit writes, then ends).
            serial_->waitForBytesWritten(200);
            serial_->close();
        }
        unread_.clear();
        return;
    }
    if (serial_->isOpen())
        throw AppError(8005, QStringLiteral("Port already open"), QStringLiteral("MSComm"));
    const QString device = serialDeviceName(port_);
    const LineSettings s = parseSettings(settings_);
    if (!QFileInfo::exists(device))
        throw portOpenError(port_, device, PortFault::Missing);
    serial_->setPortName(device);
    serial_->setBaudRate(s.baud);
    serial_->setParity(s.parity);
    serial_->setDataBits(s.dataBits);
    serial_->setStopBits(s.stopBits);
    serial_->setFlowControl(QSerialPort::NoFlowControl);
    unread_.clear();
    if (!serial_->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = serial_->error();
        const QString reason = serial_->errorString();
        serial_->clearError();
        const PortFault fault = error == QSerialPort::DeviceNotFoundError
                                    ? PortFault::Missing
                                    : diagnosePortFault(device, error == QSerialPort::PermissionError);
        throw portOpenError(port_, device, fault, reason);
    }
    // Settings applied before the open are not always kept by every driver: apply them again.
    serial_->setBaudRate(s.baud);
    serial_->setParity(s.parity);
    serial_->setDataBits(s.dataBits);
    serial_->setStopBits(s.stopBits);
    failReported_ = false;
}

void SerialCommPort::requireOpen(const char *member) const
{
    if (!serial_->isOpen())
        throw AppError(errc::PortNotOpen,
                       QStringLiteral("Operation valid only when the port is open"),
                       QStringLiteral("MSComm.%1").arg(QLatin1String(member)));
}

void SerialCommPort::setOutput(const QString &text)
{
    requireOpen("Output");
    // Handed to the line now, as far as it takes them, not when the event loop next looks (after
    // a repaint, say): the caller's delay is the converter's time and counts from here. (A wait
    // of no time writes only what the line can take; a full line is no error.)
    const bool queued = serial_->write(text.toLatin1()) >= 0;
    if (!queued || (!serial_->waitForBytesWritten(0) && !serial_->isOpen())) {
        const QSerialPort::SerialPortError error = serial_->error();
        fail(lineFailureCause(error == QSerialPort::NoError ? QSerialPort::WriteError : error, serial_->errorString()));
        throw AppError(errc::PortIoFailure, QStringLiteral("Write to the serial port failed"),
                       QStringLiteral("MSComm.Output"));
    }
}

int SerialCommPort::outBufferCount() const
{
    return serial_->isOpen() ? int(serial_->bytesToWrite()) : 0;
}

QString SerialCommPort::input()
{
    requireOpen("Input");
    // The event loop may not have run since the bytes arrived; take what the driver holds too.
    serial_->waitForReadyRead(0);
    if (!serial_->isOpen())
        return QString();
    takeArrived();
    QByteArray data;
    if (inputLen_ > 0 && inputLen_ < unread_.size()) {
        data = unread_.left(inputLen_);
        unread_.remove(0, inputLen_);
    } else {
        data.swap(unread_);
    }
    return QString::fromLatin1(data);
}

void SerialCommPort::takeArrived()
{
    if (!serial_->isOpen())
        return;
    unread_ += serial_->readAll();
    if (unread_.size() > MaxUnreadBytes)
        unread_.remove(0, unread_.size() - MaxUnreadBytes / 2);
}

void SerialCommPort::fail(const QString &cause)
{
    // A hung-up peer makes every later read fail again: close once, report once.
    if (serial_->isOpen())
        serial_->close();
    serial_->clearError();
    if (failReported_)
        return;
    failReported_ = true;
    Q_EMIT lineFailed(cause);
}

} // namespace jvane
