// Resident memory over failed link checks in Network Control: a network client on the session
// bus keeps asking for the list of setting files while the converter is switched off. Each
// request enters Network Control, finds the converter silent, shows the operator why, answers
// "Rs232 Problem" and goes back to the mode before. The main window runs on the fakes with the
// real message boxes (each closed by its default answer as soon as it is up) and virtual time.
// Target: 100 failed checks add less than 1 MB.

#include "BenchSupport.h"

#include "link/NetworkTestClient.h"
#include "shell/ShellRig.h"
#include "support/FakeCommPort.h"
#include "support/FakeConverter.h"
#include "support/TempDataDir.h"
#include "support/TestTerminator.h"
#include "support/VirtualClock.h"
#include "ui/PanelStyle.h"
#include "ui/RealDialogs.h"

#include <QAbstractButton>
#include <QAbstractButton>
#include <QApplication>
#include <QDBusVariant>
#include <QMessageBox>
#include <QTimer>

using namespace jvane;
using namespace jvane::test;

namespace {

// The real boxes, each answered as soon as it is up: OK, or No in the communication-problem
// box (go on without the converter).
class AnsweringDialogs : public RealDialogs {
public:
    using Dialogs::message;
    Answer message(const Box &box) override
    {
        ++shown;
        const QMessageBox::StandardButton button =
            box.buttons == Buttons::YesNoCancel ? QMessageBox::No : QMessageBox::Ok;
        QTimer::singleShot(0, [button] {
            if (auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                mb->button(button)->click();
        });
        return RealDialogs::message(box);
    }
    QString openFile(const FileRequest &) override { throw AppError::cancelled(); }
    QString saveFile(const FileRequest &) override { throw AppError::cancelled(); }
    int shown = 0;
};

QString listAnswer(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage)
        return reply.errorName();
    const QVariant v = reply.arguments().value(0);
    return v.canConvert<QDBusVariant>() ? v.value<QDBusVariant>().variant().toString() : v.toString();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    applyPanelStyle();
    QTextStream out(stdout);
    const int checks = 100;
    constexpr double TargetMb = 1.0;

    PrivateSessionBus bus;
    if (!bus.start()) {
        out << "cannot start a private session bus (dbus-daemon)" << Qt::endl;
        return 2;
    }
    TempDataDir data;
    VirtualClock clock;
    AnsweringDialogs dialogs;
    TestTerminator terminator;
    FakeConverter converter;
    FakeCommPort port(&converter);
    frmJVaneLux window(ShellServices{clock, dialogs, terminator, port}, ShellRig::startupState());
    window.Form_Load();
    window.show();
    if (window.startNetworkControl(QStringLiteral("WJVane"), bus.connect(QStringLiteral("panel")))
        != JVaneNetwork::Start::Serving) {
        out << "the panel does not serve on the bus" << Qt::endl;
        return 2;
    }
    NetworkTestClient client(bus, QStringLiteral("client"));
    client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())});

    // The converter is switched off.
    converter.setSilent(true);
    const auto failedCheck = [&] {
        const QString answer = listAnswer(client.callAndWait(QStringLiteral("GetDatafromJVane")));
        QCoreApplication::processEvents();
        return answer == QLatin1String("Rs232 Problem");
    };
    // The first ones settle what every later one reuses (the fall-back to Remote Control, the
    // boxes' styles, the bus's buffers).
    for (int i = 0; i < 10; ++i) {
        if (!failedCheck()) {
            out << "the link check did not fail as a switched-off converter makes it" << Qt::endl;
            return 2;
        }
    }
    const double before = bench::residentMb();
    const int boxesBefore = dialogs.shown;
    int failed = 0;
    for (int i = 0; i < checks; ++i)
        failed += failedCheck() ? 1 : 0;
    const double after = bench::residentMb();
    const double grown = after - before;

    out << QStringLiteral("%1 failed link checks (%2 boxes): resident %3 MB -> %4 MB, grown %5 MB (%6 kB a check)\n")
               .arg(failed)
               .arg(dialogs.shown - boxesBefore)
               .arg(before, 0, 'f', 2)
               .arg(after, 0, 'f', 2)
               .arg(grown, 0, 'f', 2)
               .arg(grown * 1024 / checks, 0, 'f', 1);
    const bool pass = failed == checks && grown < TargetMb;
    out << QStringLiteral("growth over %1 checks %2 MB (target < %3 MB): %4\n")
               .arg(checks)
               .arg(grown, 0, 'f', 2)
               .arg(TargetMb, 0, 'f', 0)
               .arg(pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    return pass ? 0 : 1;
}
