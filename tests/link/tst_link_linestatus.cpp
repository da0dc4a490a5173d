// The status panel over a line that goes down and comes back: the cause while it is down, and on
// the first opening after it a word that the converter may not hold the panel's settings, with
// nothing sent until the operator asks. Each text is also the panel's tool tip, as the panel is
// narrower than these texts.

#include "LinkRig.h"

#include "link/ControlModes.h"
#include "link/LineStatus.h"
#include "link/LinkDisplay.h"
#include "link/PortSelection.h"
#include "link/StatusTimer.h"

#include <QLabel>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

const QString BackText = QStringLiteral("Message: Press Initialize (Tools page) to send the panel's settings: the "
                                        "line is back, and the converter may not hold them.");

// The status bar's message panel, connected as the main window connects it.
struct Panel {
    explicit Panel(LinkDisplay &display)
    {
        QObject::connect(&display, &LinkDisplay::statusText, &label, &QLabel::setText);
        QObject::connect(&display, &LinkDisplay::statusToolTip, &label, &QLabel::setToolTip);
    }
    QLabel label{QStringLiteral("Message: ")};
};

// The link with the status panel, on "Com 1" with one reply heard.
struct OpenLine : LinkRig {
    OpenLine()
    {
        ports.cmdComPort_Click(1);
        QVERIFY(send(QStringLiteral("freeze=0;")));
    }
    Panel panel{link.display()};
    PortSelection &ports = link.portSelection();
};

enum class Down { LineBreaks, PortWillNotOpen, NotDown };

const QString LocalFirstText = QStringLiteral("Message: Press Local Control (Tools page) to send the panel's settings "
                                              "and check the status: the line is back, and the converter may not "
                                              "hold them.");

// What the operator does while the line is down.
enum class Meanwhile { Nothing, StatusOff, ChoosesRemote, ChoosesPortTooEarly };

} // namespace

class TestLineStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reopenedLineSaysTheSettingsMayBeLost_data();
    void reopenedLineSaysTheSettingsMayBeLost();
    void hintNamesTheStepTheModeNeeds_data();
    void hintNamesTheStepTheModeNeeds();
    void hintFollowsAModeSwitchThatGetsNoReply();
};

void TestLineStatus::reopenedLineSaysTheSettingsMayBeLost_data()
{
    QTest::addColumn<Down>("down");
    QTest::addColumn<QString>("downText");
    // The panel once the port has opened (again).
    QTest::addColumn<QString>("openedText");
    QTest::newRow("line breaks") << Down::LineBreaks << "Message: Line down: the serial device went away" << BackText;
    QTest::newRow("port will not open")
        << Down::PortWillNotOpen << "Message: Line down: Port already open" << BackText;
    // A port chosen again while the line is up: the panel keeps the last reply.
    QTest::newRow("line never down") << Down::NotDown << QString() << "Message: 200";
}

void TestLineStatus::reopenedLineSaysTheSettingsMayBeLost()
{
    QFETCH(Down, down);
    QFETCH(QString, downText);
    QFETCH(QString, openedText);
    OpenLine rig;
    const QLabel &label = rig.panel.label;
    PortSelection &ports = rig.ports;
    QCOMPARE(label.text(), QStringLiteral("Message: 200"));

    if (down == Down::LineBreaks) {
        rig.port.hangUp(QStringLiteral("the serial device went away"));
    } else if (down == Down::PortWillNotOpen) {
        rig.port.setRefusedPorts({2});
        ports.cmdComPort_Click(2);
        QCOMPARE(rig.errors.errors.size(), 1);
    }
    if (down != Down::NotDown) {
        QVERIFY(!rig.port.portOpen());
        QCOMPARE(label.text(), downText);
        // The whole text, and what to do about it.
        QCOMPARE(label.toolTip(), downText + "\n" + LineStatus::ReconnectHint);
    }

    rig.port.setRefusedPorts({});
    rig.port.clearWrites();
    ports.cmdComPort_Click(2);
    QVERIFY(rig.port.portOpen());
    QCOMPARE(label.text(), openedText);
    QCOMPARE(label.toolTip(), down == Down::NotDown ? QString() : openedText);
    // Opening the port sends nothing of its own: no push, not a line.
    QCOMPARE(rig.video.setJvaneCalls, 0);
    QCOMPARE(rig.port.writes(), QStringList());

    // A second opening with the line up says nothing new.
    ports.cmdComPort_Click(2);
    QCOMPARE(label.text(), openedText);

    // The next reply takes the panel, and the tool tip goes with the text it belonged to.
    QVERIFY(rig.send(QStringLiteral("in.format?"), 0.1, 1));
    QCOMPARE(label.text(), QStringLiteral("Message: 201;in.format=0;"));
    QCOMPARE(label.toolTip(), QString());
}

void TestLineStatus::hintNamesTheStepTheModeNeeds_data()
{
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<QString>("backText");
    QTest::addColumn<int>("controlMode");
    // The "in.status?" queries of the status checks while the word stands.
    QTest::addColumn<int>("statusReplies");
    QTest::newRow("local control, status on") << Meanwhile::Nothing << BackText << 0 << 4;
    // Initialize under status off would send, but nothing would watch the converter after it.
    QTest::newRow("local control, status off") << Meanwhile::StatusOff << LocalFirstText << 0 << 0;
    QTest::newRow("remote control chosen") << Meanwhile::ChoosesRemote << LocalFirstText << 1 << 0;
    // The missing device's box has put the panel in Remote Control with status checking off.
    QTest::newRow("port chosen before the device is back")
        << Meanwhile::ChoosesPortTooEarly << LocalFirstText << 1 << 0;
}

void TestLineStatus::hintNamesTheStepTheModeNeeds()
{
    QFETCH(Meanwhile, meanwhile);
    QFETCH(QString, backText);
    QFETCH(int, controlMode);
    QFETCH(int, statusReplies);
    OpenLine rig;
    const QLabel &label = rig.panel.label;
    PortSelection &ports = rig.ports;

    rig.port.setExistingPorts({});
    rig.port.hangUp(QStringLiteral("the serial device went away"));
    switch (meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::StatusOff:
        rig.link.statusTimer().cmdTimer7OnOff_Click();
        break;
    case Meanwhile::ChoosesRemote:
        rig.link.controlModes().controlButtonClicked(1);
        break;
    case Meanwhile::ChoosesPortTooEarly:
        ports.cmdComPort_Click(1);
        QCOMPARE(rig.errors.errors.size(), 1);
        QCOMPARE(rig.errors.errors.first().number(), int(errc::PortNotFound));
        break;
    }
    QVERIFY(label.text().startsWith(QStringLiteral("Message: Line down: ")));

    rig.port.setExistingPorts({1, 2, 3, 4});
    rig.port.clearWrites();
    rig.converter.clearReceived();
    ports.cmdComPort_Click(1);
    QVERIFY(rig.port.portOpen());
    QCOMPARE(rig.state.ControlMode, controlMode);
    QCOMPARE(label.text(), backText);
    QCOMPARE(label.toolTip(), backText);
    QCOMPARE(rig.port.writes(), QStringList());

    // The status checks go on while the operator reads: their replies leave the word standing.
    // Two checks, each asking twice (unchecked, then checked).
    rig.clock.advance(8.5);
    QCOMPARE(countOf(rig.converter.received(), QStringLiteral("in.status?")), statusReplies);
    QCOMPARE(label.text(), backText);
    QCOMPARE(label.toolTip(), backText);

    // The step named is the one that reaches the converter: its push goes out, and its reply
    // takes the panel.
    rig.port.clearWrites();
    rig.video.onSetJvane = [&] { QVERIFY(rig.send(QStringLiteral("freeze=0;"))); };
    if (backText == LocalFirstText)
        rig.link.controlModes().controlButtonClicked(0);
    else
        rig.video.SetJvane();
    QCOMPARE(rig.port.writes(), QStringList{QStringLiteral("freeze=0;\r\n")});
    QCOMPARE(label.text(), QStringLiteral("Message: 200"));
    QCOMPARE(label.toolTip(), QString());
    QVERIFY(rig.link.statusTimer().statusOn());

    // The word is gone for good: the next status check shows its reply again.
    rig.clock.advance(4.0);
    QCOMPARE(label.text(), QStringLiteral("Message: 201;in.status=2;"));
}

void TestLineStatus::hintFollowsAModeSwitchThatGetsNoReply()
{
    OpenLine rig;
    const QLabel &label = rig.panel.label;
    PortSelection &ports = rig.ports;
    rig.port.hangUp(QStringLiteral("the serial device went away"));
    ports.cmdComPort_Click(1);
    QCOMPARE(label.text(), BackText);

    // Remote Control sends nothing, so no reply takes the hint away: it must not go on naming
    // Initialize.
    rig.port.clearWrites();
    rig.link.controlModes().controlButtonClicked(1);
    QCOMPARE(rig.port.writes(), QStringList());
    QCOMPARE(label.text(), LocalFirstText);
    QCOMPARE(label.toolTip(), LocalFirstText);
}

QTEST_MAIN(TestLineStatus)
#include "tst_link_linestatus.moc"
