// The network client's ResetJVane runs the real converter reset, over the session bus.

#include "ActionRig.h"
#include "link/NetworkTestClient.h"
#include "link/JVaneNetwork.h"
#include "link/JVaneNetworkIdentity.h"
#include "link/NetworkHost.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

// Calls ResetJVane over D-Bus, once with a working reset and once with a failing recall, and
// compares the reply, the lines sent and the errors recorded.
class TestNetworkReset : public QObject {
    Q_OBJECT

private:
    // Started once in initTestCase; the panel's service and the client both connect to it.
    PrivateSessionBus bus_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(bus_.start()); }

    void resetJVaneResetsTheConverter()
    {
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("In.format"), QStringLiteral("2"));
        QDBusConnection connection = bus_.connect(QStringLiteral("panel"));
        NetworkHost host;
        host.link = &rig.link;
        // The host's reset callback runs networkReset on the rig, so the converter receives a real
        // reset sequence.
        host.reset = [&rig] { rig.actions.networkReset(); };
        host.dialogs = &rig.dialogs;
        JVaneNetwork service(rig.state, host, JVaneNetworkIdentity::forDeliverable(QStringLiteral("WJVane")));
        QCOMPARE(service.start(connection), JVaneNetwork::Start::Serving);
        NetworkTestClient client(bus_, QStringLiteral("client"));
        // Clears what the service start sent, so the lines checked below come from the call alone.
        rig.takeSent();

        const QDBusMessage reply = client.callAndWait(QStringLiteral("ResetJVane"));

        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // Only the first three lines are pinned: reset!, then the In.format query, then the system
        // config query.
        QCOMPARE(commandsOf(rig.sent.mid(0, 3)), (QStringList{"reset!", "In.format?", "system.config?"}));
        QCOMPARE(rig.converter.received().value(0), QStringLiteral("reset!"));
        QVERIFY(rig.errors.errors.isEmpty());
        QVERIFY(rig.window.windowEnabled);
        // A reset that fails after "reset!" still pushes, shows the error and fails the call.
        // An RGB input that measures a signal: the reset looks for a setting file by its totals.
        rig.converter.setValue(QStringLiteral("In.format"), QStringLiteral("20"));
        rig.converter.setValue(QStringLiteral("In.totH"), QStringLiteral("1344"));
        rig.converter.setValue(QStringLiteral("In.totV"), QStringLiteral("806"));
        // Recalling a setting file throws, so this reset fails after reset! has gone out.
        rig.peers.onRecall = [](double, double, int) -> std::optional<QString> {
            throw AppError(errc::Internal, QStringLiteral("The setting files cannot be read"), QStringLiteral("saved"));
        };
        rig.takeSent();
        const QDBusMessage failed = client.callAndWait(QStringLiteral("ResetJVane"));
        // The D-Bus caller gets an error reply that carries the AppError's text. The panel records
        // exactly one error, and the push still queries the system config.
        QCOMPARE(failed.type(), QDBusMessage::ErrorMessage);
        QVERIFY2(failed.errorMessage().contains(QLatin1String("cannot be read")), qPrintable(failed.errorMessage()));
        QCOMPARE(rig.errors.errors.size(), 1);
        QVERIFY(commandsOf(rig.sent).contains(QStringLiteral("system.config?")));
        // Stops serving and drops the named connection before the rig and the bus go out of scope.
        service.stop();
        QDBusConnection::disconnectFromBus(connection.name());
    }
};

QTEST_MAIN(TestNetworkReset)
#include "tst_video_networkreset.moc"
