#pragma once

#include <QByteArray>
#include <QString>

namespace jvane::test {

// A pseudo-terminal pair: we hold the master side; the program under test opens the slave's
// device path as its serial port. The slave starts raw (no echo, no line editing), and we keep
// one slave descriptor open so the master never sees a hang-up between the program's opens.
class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    bool isValid() const { return master_ >= 0; }
    int masterFd() const { return master_; }
    QString slavePath() const { return slavePath_; }

    // Writes all of it to the master side.
    bool write(const QByteArray &bytes);
    // Reads what is there, waiting at most timeoutMs for the first byte.
    QByteArray read(int timeoutMs);

    // Lets go of our slave descriptor (so closing the program's side hangs the line up), or
    // closes the master (so the program's side sees the peer hang up).
    void releaseSlave();
    void closeMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

} // namespace jvane::test
