#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace jvane::test {

XServer::~XServer()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

QString XServer::start()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return QStringLiteral("no pipe");
    // Made before the fork: the child only calls what is safe between fork and exec.
    const QByteArray fd = QByteArray::number(fds[1]);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0)
        return QStringLiteral("no fork");
    if (pid_ == 0) {
        // The server ends with the test however the test ends (killed, crashed): the kernel
        // sends it SIGTERM, on which it also removes its lock file. The forking thread is the
        // main thread, which lives as long as the process.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        // Its output goes nowhere: a server left holding the test's output open would keep
        // ctest reading until its time-out.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        // The server names the display it took on the pipe: no guessing at a free number.
        ::fcntl(fds[1], F_SETFD, 0);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    QByteArray number;
    pollfd p{fds[0], POLLIN, 0};
    while (!number.endsWith('\n') && ::poll(&p, 1, 20000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1)
            break;
        number += c;
    }
    ::close(fds[0]);
    if (!number.endsWith('\n'))
        return QStringLiteral("Xvfb named no display (is it installed?)");
    display_ = ':' + number.trimmed();
    return {};
}

namespace {
Display *dpy(void *d)
{
    return static_cast<Display *>(d);
}
} // namespace

XHands::XHands(const QByteArray &display) : display_(XOpenDisplay(display.constData()))
{
    int event = 0, error = 0, major = 0, minor = 0;
    if (display_ && !XTestQueryExtension(dpy(display_), &event, &error, &major, &minor)) {
        XCloseDisplay(dpy(display_));
        display_ = nullptr;
    }
}

XHands::~XHands()
{
    if (display_)
        XCloseDisplay(dpy(display_));
}

void XHands::focus(unsigned long window)
{
    XSetInputFocus(dpy(display_), Window(window), RevertToParent, CurrentTime);
    XSync(dpy(display_), False);
}

void XHands::moveTo(QPoint global)
{
    XTestFakeMotionEvent(dpy(display_), -1, global.x(), global.y(), CurrentTime);
    XFlush(dpy(display_));
}

void XHands::press(int button)
{
    XTestFakeButtonEvent(dpy(display_), unsigned(button), True, CurrentTime);
    XFlush(dpy(display_));
}

void XHands::release(int button)
{
    XTestFakeButtonEvent(dpy(display_), unsigned(button), False, CurrentTime);
    XFlush(dpy(display_));
}

void XHands::click(int button)
{
    press(button);
    pause(60);
    release(button);
}

void XHands::keyEvent(const char *name, bool down)
{
    const KeyCode code = XKeysymToKeycode(dpy(display_), XStringToKeysym(name));
    XTestFakeKeyEvent(dpy(display_), code, down ? True : False, CurrentTime);
    XFlush(dpy(display_));
}

void XHands::key(const char *name, bool alt)
{
    holdKey(name, alt, 40);
}

void XHands::holdKey(const char *name, bool alt, int ms)
{
    if (alt) {
        keyEvent("Alt_L", true);
        pause(40);
    }
    keyEvent(name, true);
    pause(ms);
    keyEvent(name, false);
    if (alt) {
        pause(40);
        keyEvent("Alt_L", false);
    }
}

void XHands::chord(const char *modifier, const char *name)
{
    keyEvent(modifier, true);
    pause(40);
    key(name);
    pause(40);
    keyEvent(modifier, false);
}

void XHands::type(const QString &text, int gapMs)
{
    for (const QChar c : text) {
        const QByteArray name(1, c.toLatin1());
        keyEvent(name.constData(), true);
        pause(30);
        keyEvent(name.constData(), false);
        pause(gapMs - 30);
    }
}

void XHands::pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace jvane::test
