#pragma once

// A private X server for tests that need the platform's own input path, and an operator's hands
// on it: real pointer and key events made through the XTEST extension from a thread of their
// own, at a person's pace, independent of what the program's thread is doing.

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <sys/types.h>

namespace jvane::test {

// Xvfb on the first display it finds free; stopped with the object.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // Empty on success, else why the server did not come up.
    QString start();
    // ":N"
    QByteArray display() const { return display_; }

private:
    pid_t pid_ = -1;
    QByteArray display_;
};

// The operator's mouse and keyboard on one display. Every call is made on the thread that owns
// the object and is sent to the server at once.
class XHands {
public:
    explicit XHands(const QByteArray &display);
    ~XHands();
    XHands(const XHands &) = delete;
    XHands &operator=(const XHands &) = delete;
    bool ok() const { return display_ != nullptr; }

    // Gives the keyboard to a window, as a window manager would on a click into it.
    void focus(unsigned long window);
    void moveTo(QPoint global);
    void press(int button = 1);
    void release(int button = 1);
    void click(int button = 1);
    // A key by its X name ("Return", "s"), with Alt held where asked.
    void key(const char *name, bool alt = false);
    // The same key held down for `ms`: the server repeats it meanwhile as it does for a person.
    void holdKey(const char *name, bool alt, int ms);
    // A key with a modifier held down ("Control_L", "c").
    void chord(const char *modifier, const char *name);
    // Lower-case letters and digits, a key every `gapMs`.
    void type(const QString &text, int gapMs);
    static void pause(int ms);

private:
    void keyEvent(const char *name, bool down);
    void *display_ = nullptr;
};

} // namespace jvane::test
