/*
 * Tests the control-mode and COM-port buttons of the link. The buttons are driven either by
 * clicking the real buttons of a CommSetupWidget or by calling the link's cmdControl_Click and
 * cmdComPort_Click directly. Each test checks the PanelState fields the choice sets, the status
 * timer and its button, the window flags and lamp colour, and the button colours read back from
 * the "backColor" property. Port tests use the fake port's open state, settings and open count,
 * together with the recorded errors. One test builds its own DeviceLink around a port whose open
 * always fails.
 */
#include "LinkRig.h"

#include "ui/WidgetColors.h"
#include "link/pages/CommSetupWidget.h"
#include "link/ControlModes.h"
#include "link/pages/Lamp.h"
#include "link/PortSelection.h"
#include "link/StatusTimer.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// The colour text the widget last painted on the button, compared as a string.
QString backColor(const QPushButton *button)
{
    return button->property("backColor").toString();
}

// A port whose open fails the way a port held by another program does.
class BusyPort : public FakeCommPort {
public:
    using FakeCommPort::FakeCommPort;
    // Opening throws AppError 8005, while closing still passes through to the fake port.
    void setPortOpen(bool open) override
    {
        if (open)
            throw AppError(8005, QStringLiteral("Port already open"), QStringLiteral("MSComm"));
        FakeCommPort::setPortOpen(false);
    }
};

// Counts how often Network Control is entered, so a test can see the network button reached it.
struct FakeNetworkSwitch : NetworkControlSwitch {
    void enterNetworkControl() override { ++entered; }
    int entered = 0;
};

// Colour texts for a chosen button and for the others, compared as written.
const QString Selected = QStringLiteral("&HFFFFF");
const QString Normal = QStringLiteral("&HFF00F");

} // namespace

class TestControlModes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widgetCarriesTheControlNames();
    void remoteControl();
    void localControlAfterRemote();
    void switchMadeDuringThePushStands();
    void modeButtonsPaintWithTheSchemeInForce();
    void leavingNetworkControlTellsTheClient_data();
    void leavingNetworkControlTellsTheClient();
    void networkButtonWaitsForItsSwitch();
    void portChoiceOpensThePort();
    void samePortAgainClosesAndReopens();
    void missingPortGoesOnInRemoteControl();
    void otherPortErrorOnlyReports();
};

void TestControlModes::widgetCarriesTheControlNames()
{
    LinkRig rig;
    CommSetupWidget widget(rig.link);
    // names and captions are parallel lists: the caption at index i belongs to the button named at
    // index i.
    const QStringList names{"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdComPort_1", "cmdComPort_2",
                            "cmdComPort_3", "cmdComPort_4", "cmdTimer7OnOff"};
    const QStringList captions{"Local Control", "Remote Control", "Network Control", "Com 1", "Com 2",
                               "Com 3", "Com 4", "Status On"};
    for (int i = 0; i < names.size(); ++i) {
        auto *button = widget.findChild<QPushButton *>(names.at(i));
        QVERIFY2(button, qPrintable(names.at(i)));
        QCOMPARE(button->text(), captions.at(i));
    }
    QVERIFY(widget.findChild<Lamp *>("RunBar_1"));
    QCOMPARE(backColor(widget.cmdControl(0)), Selected);
    QCOMPARE(backColor(widget.cmdControl(1)), Normal);
    QCOMPARE(backColor(widget.cmdComPort(1)), Normal);
    // Besides the property, the button's palette is set to the colour parsed from the same text.
    QCOMPARE(widget.cmdControl(0)->palette().color(QPalette::Button), colorFromText(Selected));
}

void TestControlModes::remoteControl()
{
    LinkRig rig;
    CommSetupWidget widget(rig.link);
    // A successful send first, so polling is running before Remote Control is chosen.
    QVERIFY(rig.send("in.format?")); // polling runs, as after start-up
    QVERIFY(rig.link.statusTimer().isActive());

    widget.cmdControl(1)->click();

    QCOMPARE(rig.state.ControlMode, 1);
    QCOMPARE(rig.state.SelectedControlMode, 1);
    QCOMPARE(rig.state.LastControlMode, 1);
    QCOMPARE(rig.state.StatusCheckBlocked, 1);
    QVERIFY(!rig.link.statusTimer().isActive());
    QCOMPARE(widget.cmdTimer7OnOff()->text(), "Status Off");
    QVERIFY(!widget.cmdTimer7OnOff()->isEnabled());
    QVERIFY(!rig.window.flashEnabled);
    QCOMPARE(rig.window.lockOutLifts, 1);
    QCOMPARE(widget.controlLamp()->colorText(), "&H0000FF");
    QCOMPARE(backColor(widget.cmdControl(0)), Normal);
    QCOMPARE(backColor(widget.cmdControl(1)), Selected);
    QCOMPARE(backColor(widget.cmdControl(2)), Normal);
    // Choosing Remote does not push anything to the video side.
    QCOMPARE(rig.video.setJvaneCalls, 0);

    // Remote Control sends nothing, and a status tick finds nothing to do.
    QVERIFY(!rig.send("out.format=12;"));
    // Eight seconds of clock time bring no status poll writes: the port still holds only the first
    // send.
    rig.clock.advance(8.0);
    QCOMPARE(rig.port.writes().size(), 1);
}

void TestControlModes::localControlAfterRemote()
{
    LinkRig rig;
    CommSetupWidget widget(rig.link);
    // Zeroed so the test can see that Local Control restores AwaitReplies to 1.
    rig.state.AwaitReplies = 0;
    rig.link.cmdControl_Click(1);
    int blockedAtPush = -1;
    // Records StatusCheckBlocked at the moment the video push runs.
    rig.video.onSetJvane = [&] { blockedAtPush = rig.state.StatusCheckBlocked; };

    widget.cmdControl(0)->click();

    QCOMPARE(rig.state.ControlMode, 0);
    QCOMPARE(rig.state.SelectedControlMode, 0);
    QCOMPARE(rig.state.LastControlMode, 0);
    QCOMPARE(rig.video.setJvaneCalls, 1);
    // The block is already lifted when the push runs, so exchanges made inside it can go out.
    QCOMPARE(blockedAtPush, 0);
    QCOMPARE(rig.state.AwaitReplies, 1);
    QCOMPARE(rig.state.StatusCheckBlocked, 0);
    QVERIFY(rig.link.statusTimer().isActive());
    QCOMPARE(widget.cmdTimer7OnOff()->text(), "Status On");
    QVERIFY(widget.cmdTimer7OnOff()->isEnabled());
    QVERIFY(rig.window.flashEnabled);
    QCOMPARE(widget.controlLamp()->colorText(), "&H00FF00");
    QCOMPARE(backColor(widget.cmdControl(0)), Selected);
    QCOMPARE(backColor(widget.cmdControl(1)), Normal);

    // The converter is talked to again, and polling runs.
    QVERIFY(rig.send("in.format?"));
    rig.clock.advance(4.0);
    // Four seconds are enough for the status timer to have polled with in.status?.
    QVERIFY(rig.converter.received().contains("in.status?"));
}

void TestControlModes::switchMadeDuringThePushStands()
{
    // Local Control chosen with the converter switched off: the push times out and the operator
    // goes on without the converter, which switches to Remote Control inside the Local switch.
    LinkRig rig;
    CommSetupWidget widget(rig.link);
    rig.link.cmdControl_Click(1);
    rig.converter.setSilent(true);
    // The push sends a query. The converter is silent, so it times out, and No switches the link
    // to Remote Control inside the Local switch.
    rig.video.onSetJvane = [&] { rig.send("in.format?"); };
    rig.dialogs.answer(Dialogs::Answer::No);

    widget.cmdControl(0)->click();

    QCOMPARE(rig.dialogs.boxes().size(), 1);
    // The Remote switch made during the push stands, and the Local click does not override it
    // afterwards.
    QCOMPARE(rig.state.ControlMode, 1);
    QCOMPARE(rig.state.SelectedControlMode, 1);
    QCOMPARE(rig.state.LastControlMode, 1);
    QCOMPARE(rig.state.AwaitReplies, 0);
    QCOMPARE(rig.state.StatusCheckBlocked, 1);
    QVERIFY(!rig.link.statusTimer().isActive());
    QCOMPARE(widget.cmdTimer7OnOff()->text(), "Status Off");
    QVERIFY(!widget.cmdTimer7OnOff()->isEnabled());
    QVERIFY(!rig.window.flashEnabled);
    QCOMPARE(widget.controlLamp()->colorText(), "&H0000FF");
    QCOMPARE(backColor(widget.cmdControl(0)), Normal);
    QCOMPARE(backColor(widget.cmdControl(1)), Selected);
}

void TestControlModes::modeButtonsPaintWithTheSchemeInForce()
{
    LinkRig rig;
    CommSetupWidget widget(rig.link);
    ColorValues second;
    // A second colour scheme with its own texts, stored as given.
    second.ControlSelectedColor = "&H8080ff";
    second.ControlColor = "&hff8080";
    rig.link.setColors(second);

    rig.link.cmdControl_Click(1);

    // Changing mode paints with the scheme in force, not with the default colours.
    QCOMPARE(backColor(widget.cmdControl(1)), "&H8080ff");
    QCOMPARE(backColor(widget.cmdControl(0)), "&hff8080");
    QCOMPARE(widget.cmdControl(1)->palette().color(QPalette::Button), colorFromText("&H8080ff"));

    rig.link.applyColors();
    QCOMPARE(backColor(widget.cmdControl(0)), "&H8080ff"); // whatever mode is in force
    QCOMPARE(backColor(widget.cmdControl(1)), "&hff8080");
    // The status button gets its own colour text from applyColors.
    QCOMPARE(backColor(widget.cmdTimer7OnOff()), "&HC0C0C0");
}

void TestControlModes::leavingNetworkControlTellsTheClient_data()
{
    QTest::addColumn<bool>("clientFails");
    QTest::newRow("client answers") << false;
    QTest::newRow("client gone") << true;
}

// Leaving Network Control must notify the network client once, whether or not the client's call
// fails.
void TestControlModes::leavingNetworkControlTellsTheClient()
{
    QFETCH(bool, clientFails);
    LinkRig rig;
    RecordingClient client;
    client.fail = clientFails;
    rig.link.setNetworkClient(&client);
    rig.state.NetworkClientAttached = true;
    rig.state.SelectedControlMode = 2;
    rig.state.ControlMode = 2;
    rig.state.NetworkModeActive = true;

    rig.link.cmdControl_Click(1);

    // The mode still changes in the client-gone row: a failing client does not stop the switch.
    QCOMPARE(client.stateChanges, 1);
    QCOMPARE(rig.state.ControlMode, 1);
    QCOMPARE(rig.state.NetworkModeActive, false);

    // Only leaving Network Control tells the client.
    rig.link.cmdControl_Click(0);
    QCOMPARE(client.stateChanges, 1);
}

void TestControlModes::networkButtonWaitsForItsSwitch()
{
    LinkRig rig;
    CommSetupWidget widget(rig.link);
    // The Network button stays disabled, and the direct call is ignored, while no network switch
    // is set.
    QVERIFY(!widget.cmdControl(2)->isEnabled());
    rig.link.cmdControl_Click(2);
    QCOMPARE(rig.state.ControlMode, 0);

    FakeNetworkSwitch network;
    rig.link.controlModes().setNetworkControl(&network);
    // Setting a switch enables the button, and a click then enters Network Control through it.
    QVERIFY(widget.cmdControl(2)->isEnabled());
    widget.cmdControl(2)->click();
    QCOMPARE(network.entered, 1);
    QCOMPARE(rig.state.ControlMode, 2);
    QCOMPARE(backColor(widget.cmdControl(2)), Selected);
    QCOMPARE(backColor(widget.cmdControl(0)), Normal);
}

void TestControlModes::portChoiceOpensThePort()
{
    LinkRig rig;
    CommSetupWidget widget(rig.link);
    rig.port.setPortOpen(false);

    widget.cmdComPort(3)->click();

    QVERIFY(rig.port.portOpen());
    QCOMPARE(rig.port.commPort(), 3);
    // The link opens the chosen port with these settings.
    QCOMPARE(rig.port.settings(), "38400, n,8,1");
    QCOMPARE(rig.state.ComPort, 3);
    // The choice is stored both in the panel state and in the port selection.
    QCOMPARE(rig.link.portSelection().SelectedComPort(), 3);
    QCOMPARE(backColor(widget.cmdComPort(3)), Selected);
    QCOMPARE(backColor(widget.cmdComPort(1)), Normal);
    QVERIFY(rig.errors.errors.isEmpty());
}

void TestControlModes::samePortAgainClosesAndReopens()
{
    LinkRig rig;
    rig.port.setPortOpen(false);
    rig.link.cmdComPort_Click(2);
    const int opens = rig.port.openCount();

    rig.link.cmdComPort_Click(2);

    // Choosing the open port again closes it and opens it once more, with no error.
    QCOMPARE(rig.port.openCount(), opens + 1);
    QVERIFY(rig.port.portOpen());
    QVERIFY(rig.errors.errors.isEmpty());
}

void TestControlModes::missingPortGoesOnInRemoteControl()
{
    LinkRig rig;
    CommSetupWidget widget(rig.link);
    rig.port.setPortOpen(false);
    // Only port 1 exists, so choosing port 4 fails to open.
    rig.port.setExistingPorts({1});

    rig.link.cmdComPort_Click(4);

    QCOMPARE(rig.errors.errors.size(), 1);
    QCOMPARE(rig.errors.errors.at(0).number(), errc::PortNotFound);
    // A missing port drops the link to Remote Control with replies not awaited.
    QCOMPARE(rig.state.AwaitReplies, 0);
    QCOMPARE(rig.state.ControlMode, 1);
    QVERIFY(!rig.port.portOpen());
    // The choice stands: stored with the screen state, shown highlighted.
    QCOMPARE(rig.state.ComPort, 4);
    QCOMPARE(backColor(widget.cmdComPort(4)), Selected);
    // The send is refused in Remote Control.
    QVERIFY(!rig.send("in.format?"));
}

void TestControlModes::otherPortErrorOnlyReports()
{
    LinkRig rig;
    // A separate DeviceLink is built so the link under test uses BusyPort, its own error recorder
    // and fresh state.
    BusyPort busy(&rig.converter);
    RecordingErrors errors;
    PanelState state;
    state.AwaitReplies = 1;
    DeviceLink link{LinkServices{state, busy, rig.clock, rig.dialogs, rig.terminator, errors, rig.window.busy}};
    // The rig's calls are copied into the new link.
    link.calls() = rig.calls();

    link.cmdComPort_Click(2);

    QCOMPARE(errors.errors.size(), 1);
    QCOMPARE(errors.errors.at(0).number(), 8005);
    // Unlike a missing port, this error only reports: AwaitReplies and ControlMode keep their
    // values, while the port choice is still stored.
    QCOMPARE(state.AwaitReplies, 1);
    QCOMPARE(state.ControlMode, 0);
    QCOMPARE(state.ComPort, 2);
}

// Full main, since widgets are built in these tests.
QTEST_MAIN(TestControlModes)
#include "tst_link_controlmodes.moc"
