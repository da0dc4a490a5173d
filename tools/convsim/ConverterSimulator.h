#pragma once

#include "support/FakeConverter.h"
#include "support/Pty.h"

#include <QObject>
#include <QTextStream>

class QSocketNotifier;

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

private:
    void readAvailable();

    QTextStream &log_;
    test::Pty pty_;
    test::FakeConverter converter_;
    QSocketNotifier *notifier_ = nullptr;
    qsizetype logged_ = 0;
};

} // namespace jvane::sim
