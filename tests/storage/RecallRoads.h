#pragma once

// A setting file recalled on a loaded main window: by the operator from the Open panel, and by a
// network client on a private session bus. For tests that link the shell and the network client.

#include "NetworkTestClient.h"
#include "shell/ShellRig.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace jvane::test {

// A setting file named "Show", its cells set by each SQL assignment list of `cells` in turn.
inline bool addShowFile(frmJVaneLux &w, const QStringList &cells)
{
    w.dataConnection().connection().EstablishConnection();
    QSqlQuery q(w.dataConnection().connection().database());
    bool added = q.exec(QStringLiteral("INSERT INTO saved (Name, password_protect) VALUES ('Show', 0)"));
    for (const QString &set : cells)
        added = added && q.exec(QStringLiteral("UPDATE saved SET %1 WHERE Name = 'Show'").arg(set));
    w.dataConnection().connection().TerminateConnection();
    return added;
}

// The operator picks the one listed file on the Open panel and clicks Recall; the converter's
// record starts at the click.
inline void recallFromOpenPanel(frmJVaneLux &w, FakeConverter &converter)
{
    QTest::mouseClick(w.cmdMain(1), Qt::LeftButton);
    auto *list = w.findChild<QListWidget *>(QStringLiteral("List201"));
    QVERIFY(list);
    QCOMPARE(list->count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    converter.clearReceived();
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdRecall")), Qt::LeftButton);
}

// The panel serving on its own connection `panelName` of `bus`, a client `clientName` recalls
// "Show"; the converter's record starts at the call. Returns the panel's reply (an invalid
// message when the panel did not serve).
inline QDBusMessage recallOverDBus(frmJVaneLux &w, FakeConverter &converter, const PrivateSessionBus &bus,
                                   const QString &panelName, const QString &clientName)
{
    const QDBusConnection panel = bus.connect(panelName);
    if (w.startNetworkControl(QStringLiteral("JVane"), panel) != JVaneNetwork::Start::Serving)
        return {};
    NetworkTestClient client(bus, clientName);
    converter.clearReceived();
    return client.callAndWait(QStringLiteral("SendPresettoJVane"), {QStringLiteral("Show")},
                              QStringLiteral("com.orrerylabs.JVane"));
}

} // namespace jvane::test
