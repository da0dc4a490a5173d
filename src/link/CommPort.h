#pragma once

#include <QObject>
#include <QString>

class QSerialPort;

namespace jvane {

// The serial port as the program uses it: the port number, the settings text, the open state,
// the output (queued, returns at once), the count of characters still queued, the input length
// and the input (everything received since the last read). Nothing else.
class CommPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setCommPort(int port) = 0;
    virtual int commPort() const = 0;
    virtual void setSettings(const QString &settings) = 0; // "38400, n,8,1"
    virtual QString settings() const = 0;
    virtual bool portOpen() const = 0;
    // Opening a port that does not exist raises error 8002; closing a closed port does nothing.
    virtual void setPortOpen(bool open) = 0;
    // Raises when the port is closed.
    virtual void setOutput(const QString &text) = 0;
    virtual int outBufferCount() const = 0;
    virtual void setInputLen(int length) = 0;
    // Raises when the port is closed.
    virtual QString input() = 0;

Q_SIGNALS:
    // Text has arrived (wakes waits; readers still take it through input()).
    void dataArrived();
    // The line broke (peer hung up, adapter unplugged): the port has been closed. Emitted once
    // per open, however many errors follow. `cause`: why, in words an operator can act on.
    void lineFailed(const QString &cause);
};

// The device of port n: the environment variable JVANE_COM<n>, else the platform's n-th port.
QString serialDeviceName(int port);

class SerialCommPort : public CommPort {
    Q_OBJECT
public:
    // Text nobody reads (Remote Control, polling off, a box open) is kept up to this much, the
    // newest; older text goes, as the next exchange would throw it away anyway.
    static constexpr qsizetype MaxUnreadBytes = 64 * 1024;

    explicit SerialCommPort(QObject *parent = nullptr);
    ~SerialCommPort() override;

    void setCommPort(int port) override;
    int commPort() const override { return port_; }
    void setSettings(const QString &settings) override;
    QString settings() const override { return settings_; }
    bool portOpen() const override;
    void setPortOpen(bool open) override;
    void setOutput(const QString &text) override;
    int outBufferCount() const override;
    void setInputLen(int length) override { inputLen_ = length; }
    QString input() override;

private:
    void fail(const QString &cause);
    void requireOpen(const char *member) const;
    void takeArrived();

    QSerialPort *serial_;
    // What came in and was not read yet. Taken from the serial port as it arrives: the port's
    // own buffer holds every small arrival in a block of its own, many times its size.
    QByteArray unread_;
    int port_ = 1;
    QString settings_ = QStringLiteral("9600,n,8,1");
    int inputLen_ = 0;
    bool failReported_ = false;
};

} // namespace jvane
