#pragma once

#include "support/FakeConverter.h"
#include "support/Pty.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QTextStream>

#include <algorithm>

class QSocketNotifier;
class QTimer;

namespace jvane::sim {

// Serves a FakeConverter on the master side of a pseudo-terminal: every line the panel writes
// is answered as the converter would, and echoed to the log stream.
class ConverterSimulator : public QObject {
    Q_OBJECT
public:
    explicit ConverterSimulator(QTextStream &log, QObject *parent = nullptr);

    bool isValid() const { return pty_.isValid(); }
    QString devicePath() const { return pty_.slavePath(); }
    test::FakeConverter &converter() { return converter_; }

    // Takes in no more than this many bytes per second, as a real line delivers them
    // (38400 baud 8N1 carries 3840); 0 takes everything at once.
    void setPace(int bytesPerSecond);
    // Appends every byte of a firmware transfer (the records as they came) to this file.
    bool setRawOutput(const QString &path);
    // Sends status lines unasked, this many bytes a second (a chattering converter); 0 stops.
    void setStream(int bytesPerSecond);
    qint64 streamed() const { return streamed_; }
    // Keeps the settings the panel sets in this file, as a converter keeps them while the panel
    // restarts: those stored there are taken now; every change of one is written back at once.
    // False when the file exists but cannot be read.
    bool setStateFile(const QString &path);
    // Writes every answer this many milliseconds after its line came (in order), as a slow
    // converter does; 0 answers at once.
    void setLate(int milliseconds) { lateMs_ = std::max(0, milliseconds); }

private:
    void readAvailable();
    qsizetype budget();
    void pauseUntilBudget();
    void handle(const QByteArray &got);
    void streamSome();
    void keepChanges(const QHash<QString, QString> &before);

    QTextStream &log_;
    test::Pty pty_;
    test::FakeConverter converter_;
    QSocketNotifier *notifier_ = nullptr;
    qsizetype logged_ = 0;

    int pace_ = 0;
    double tokens_ = 0;
    qint64 lastRefill_ = 0;
    QElapsedTimer paceClock_;
    QTimer *resume_ = nullptr;

    int streamRate_ = 0;
    QElapsedTimer streamClock_;
    QTimer *streamTimer_ = nullptr;
    QByteArray streamBacklog_;  // what the line could not take yet
    qint64 streamed_ = 0;
    qint64 streamDue_ = 0;

    QString statePath_;
    QHash<QString, QString> kept_;  // what the state file holds

    int lateMs_ = 0;

    QFile rawOut_;
    qsizetype rawWritten_ = 0;
    test::FakeConverter::TransferEnd lastEnd_ = test::FakeConverter::TransferEnd::None;
};

} // namespace jvane::sim
