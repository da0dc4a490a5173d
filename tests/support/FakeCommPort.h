#pragma once

#include "link/CommPort.h"
#include "support/FakeConverter.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

namespace jvane::test {

// An in-memory serial port: records what the panel writes and hands each write to a
// FakeConverter, whose reply chunks become readable one per read, on the next pass of the
// event loop (as a real line delivers them a moment later).
class FakeCommPort : public CommPort {
    Q_OBJECT
public:
    explicit FakeCommPort(FakeConverter *converter = nullptr, QObject *parent = nullptr);

    void setCommPort(int port) override { port_ = port; }
    int commPort() const override { return port_; }
    void setSettings(const QString &settings) override { settings_ = settings; }
    QString settings() const override { return settings_; }
    bool portOpen() const override { return open_; }
    void setPortOpen(bool open) override;
    void setOutput(const QString &text) override;
    int outBufferCount() const override { return outBufferCount_ ? outBufferCount_() : 0; }
    void setInputLen(int length) override { inputLen_ = length; }
    QString input() override;

    // Each setOutput text, in order; and all of it run together.
    const QStringList &writes() const { return writes_; }
    QString written() const { return writes_.join(QString()); }
    void clearWrites() { writes_.clear(); }

    // Ports that "exist": opening any other raises 8002 as a missing device does.
    void setExistingPorts(QList<int> ports) { existing_ = std::move(ports); }
    // Ports whose device exists but will not open as a serial line (held by another program):
    // opening one raises 8005.
    void setRefusedPorts(QList<int> ports) { refused_ = std::move(ports); }
    int openCount() const { return openCount_; }
    void setOutBufferCount(std::function<int()> count) { outBufferCount_ = std::move(count); }

    // Text the converter sends unasked (or a test injects).
    void inject(const QByteArray &bytes);
    // The line breaks: the port closes and reports once.
    void hangUp(const QString &reason = QStringLiteral("peer hung up"));

    FakeConverter *converter() const { return converter_; }

private:
    void deliverNext();

    FakeConverter *converter_;
    QList<QByteArray> queued_;   // chunks not yet readable
    QByteArray readable_;        // what the next input() returns
    QStringList writes_;
    QList<int> existing_{1, 2, 3, 4};
    QList<int> refused_;
    std::function<int()> outBufferCount_;
    QString settings_ = QStringLiteral("9600,n,8,1");
    int port_ = 1;
    int inputLen_ = 0;
    int openCount_ = 0;
    bool open_ = false;
    bool deliveryScheduled_ = false;
};

} // namespace jvane::test
