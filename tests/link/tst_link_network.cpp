/*
 * Tests network control end to end over a private D-Bus session. A Panel wires a real DeviceLink,
 * running over a scripted converter and virtual clock, to a NetworkControl, a BusNetworkClient
 * that calls back to the client program, and a JVaneNetwork service on its own connection; a
 * NetworkTestClient plays the client program from a second connection. Each test calls service
 * methods or clicks the mode buttons, then checks PanelState's mode fields, the window lock-out,
 * the boxes and what the client received. init builds a fresh panel and client and starts the
 * service before any call, and cleanup destroys the client first. The panel answers bus calls from
 * the test thread while it waits, so many checks depend on nested event loops.
 */
#include "LockoutHandOver.h"
#include "NetworkTestClient.h"

#include "common/AppError.h"
#include "common/WindowBusy.h"
#include "common/Clock.h"
#include "common/PanelState.h"
#include "common/RandomSource.h"
#include "LinkRig.h"
#include "link/CallBoxes.h"
#include "link/ControlModes.h"
#include "link/DeviceLink.h"
#include "link/JVaneNetwork.h"
#include "link/NetworkService.h"
#include "link/StatusTimer.h"
#include "link/NetworkClient.h"
#include "link/NetworkControl.h"
#include "link/pages/NetworkLockout.h"
#include "link/NetworkPresetList.h"
#include "support/PanelFakes.h"

#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

// Separator that follows every preset name in the delivered list, as
// getDataReturnsTheListAndLocksThePanel shows with "A", Sep, "B", Sep.
const QString Sep = QString(QChar(0x2021));
const QString ActivateText = QStringLiteral("Activate the JVane Network Client to control the JVane");
const QString LinkLostText = QStringLiteral(
    "Communication problem: Check Source video or Power/Remote cables!\r\n"
    "JVane Cannot be connected to Network Mode");

// Returns a settable value; busyClientIsAskedAgain relies on 0.25 giving pauses of 500 servings of
// the clock.
class FixedRandom : public RandomSource {
public:
    double value = 0.25;
    double next() override { return value; }
};

// Records every page index the panel asks to show; entering Network Control by request expects
// page 3.
class FakePages : public PageSwitch {
public:
    QList<int> shown;
    void cmdMain_Click(int index) override { shown += index; }
};

// Gives the preset names, or throws the stored error so that a test can make the list unreadable
// at a chosen point.
class FakeListing : public PresetListing {
public:
    QStringList names;
    // Why the list cannot be read, when it cannot.
    std::optional<AppError> failure;
    QStringList listedPresets() override
    {
        if (failure)
            throw *failure;
        return names;
    }
};

// Records the name before it may throw, so a failing recall still shows up as attempted.
class FakeRecall : public PresetRecall {
public:
    QStringList recalled;
    bool fail = false;
    void recallSettingFile(const QString &name) override
    {
        recalled += name;
        if (fail)
            throw AppError(3021, QStringLiteral("Either BOF or EOF is True"),
                           QStringLiteral("clsGlobalDAL.GetRecordset"));
    }
};

// Records each reset index and whether a client was attached at that moment; state must be set
// before the first call, which Panel's constructor does.
class FakeReset {
public:
    QList<int> indexes;
    QList<bool> attachedAtCall;
    PanelState *state = nullptr;
    void cmdReset_Click(int index)
    {
        indexes += index;
        attachedAtCall += state->NetworkClientAttached;
    }
};

// A small main window: some command buttons, the mode buttons, Exit and the Tools tabs.
struct Window {
    QWidget widget;
    QTabWidget *tabs = nullptr;
    QList<QPushButton *> buttons;

    // Object names equal the button texts, so button() and enabledButtons() can find them by name;
    // the tab at index 2, "Comm. Setup", is the one the lock-out leaves shown.
    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        for (const char *name : {"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_0", "cmdMain_1",
                                 "cmdMain_3", "cmdMain_7", "cmdFlashUpgrade", "cmdTimer7OnOff",
                                 "cmdVidOut_10", "cmdRecall"}) {
            auto *b = new QPushButton(QString::fromLatin1(name), &widget);
            b->setObjectName(QString::fromLatin1(name));
            layout->addWidget(b);
            buttons += b;
        }
        tabs = new QTabWidget(&widget);
        tabs->setObjectName(QStringLiteral("vsTabTools"));
        tabs->addTab(new QWidget, QStringLiteral("Video Options"));
        tabs->addTab(new QWidget, QStringLiteral("Aspect Ratio"));
        tabs->addTab(new QWidget, QStringLiteral("Comm. Setup"));
        layout->addWidget(tabs);
    }
    // Returns null for a name that no button has.
    QPushButton *button(const char *name) const
    {
        return widget.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Handed over as the main window does it.
    void handTo(WidgetNetworkLockout &lockout) const { test::handLockoutTo(lockout, widget, tabs); }
    // Lists the enabled buttons in creation order, which the lock-out checks compare against a
    // literal list.
    QStringList enabledButtons() const
    {
        QStringList names;
        for (QPushButton *b : buttons)
            if (b->isEnabled())
                names += b->objectName();
        return names;
    }
};

// The panel around network control: the real link on a fake converter and virtual time, the
// service on the private bus, and recording neighbours.
struct Panel : PanelFakes {
    PanelState state;
    RealClock busClock;
    RecordingErrors errors;
    RecordingVideo video;
    RecordingStorage storage;
    FixedRandom random;
    FakePages pages;
    FakeListing presets;
    FakeRecall recall;
    FakeReset reset;
    Window window;
    WidgetNetworkLockout lockout{&window.widget};
    // The main window's lock that the status check takes.
    WindowBusy windowBusy;
    // The boxes as the main window has them: a call's wait for its answer.
    CallBoxes boxes{dialogs};
    DeviceLink link{LinkServices{state, port, clock, boxes, terminator, errors, windowBusy}};
    // Each panel gets its own named connection from the private bus; the destructor disconnects it
    // by that name.
    QDBusConnection connection;
    BusNetworkClient client;
    std::unique_ptr<NetworkControl> control;
    std::unique_ptr<JVaneNetwork> service;
    QStringList log;
    QList<int> clicks;  // the mode buttons painted selected, one per switch
    QMap<int, QString> painted; // each mode button's colour as last painted
    QString lamp;

    // AwaitReplies 1 makes the link wait for the converter's answers, and the port starts open so
    // the link check can reach the converter.
    Panel(const PrivateSessionBus &bus, const QString &name, const QString &title = QStringLiteral("WJVane"))
        : connection(bus.connect(name)), client(state, connection, busClock)
    {
        state.ExeName = title;
        state.AwaitReplies = 1;
        port.setPortOpen(true);
        reset.state = &state;
        // The lock-out must be handed the window before the link can lift it or the service lock
        // the panel.
        window.handTo(lockout);
        // What the link switches in the window: the lift of the lock-out and the firmware button.
        link.calls().SetJvane = [this] { video.SetJvane(); };
        link.calls().cmdReset_Click = [this](int index) { video.cmdReset_Click(index); };
        link.calls().Save_Screen = [this] { storage.Save_Screen(); };
        link.calls().liftNetworkLockOut = [this] { lockout.lift(); };
        // The firmware button pointer is captured once, when the panel is built.
        link.calls().setFlashUpgradeEnabled = [flash = window.button("cmdFlashUpgrade")](bool enabled) {
            flash->setEnabled(enabled);
        };
        // The panel waits 2 s for each call back to the client;
        // clientThatIsGoneOrHangsDoesNotStopTheSwitch shortens this to 0.3 s.
        client.setTimeout(2.0);
        client.setLog([this](const QString &text) { log += text; });
        NetworkHost host;
        host.link = &link;
        host.lockout = &lockout;
        host.pages = &pages;
        host.presets = &presets;
        host.recall = &recall;
        // Every reset from the service clicks Reset with index 1, which resetJVane expects.
        host.reset = [this] { reset.cmdReset_Click(1); };
        host.dialogs = &boxes;
        host.callBoxes = &boxes;
        host.random = &random;
        control = std::make_unique<NetworkControl>(state, host, client, title);
        // Link and control are joined both ways, so mode clicks reach NetworkControl and the
        // status poll can tell the client.
        link.controlModes().setNetworkControl(control.get());
        link.setNetworkClient(&client);
        QObject::connect(&link.display(), &LinkDisplay::controlButtonPainted,
                         [this](int index, const QString &colour) {
                             // Only selected-colour paints are counted, so clicks gets one entry
                             // per switch while painted keeps every colour.
                             if (colour == link.colors().ControlSelectedColor)
                                 clicks += index;
                             painted[index] = colour;
                         });
        QObject::connect(&link.display(), &LinkDisplay::controlLampChanged,
                         [this](const QString &colour) { lamp = colour; });
        // The identity derived from the title decides the bus name and description the service
        // uses, as busNamesAndIntrospection checks for both titles.
        service = std::make_unique<JVaneNetwork>(state, host, JVaneNetworkIdentity::forDeliverable(title));
        service->setNetworkControl(control.get());
        service->setNotice([this](const QString &text) { log += text; });
    }
    // The service goes first, while its connection still exists; then the named connection is
    // dropped so the next test starts clean.
    ~Panel()
    {
        service.reset();
        QDBusConnection::disconnectFromBus(connection.name());
    }
    bool timerOn() const { return link.statusTimer().isActive(); }
};

// Puts a failed call's error name and message into the test's failure text.
QString describe(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() + QLatin1String(": ") + reply.errorMessage()
                                                      : QStringLiteral("reply");
}

} // namespace

class TestNetwork : public QObject {
    Q_OBJECT

private:
    // One private session bus, started once in initTestCase, serves every test.
    PrivateSessionBus bus_;
    std::unique_ptr<Panel> panel_;
    std::unique_ptr<NetworkTestClient> client_;
    int connections_ = 0;

    Panel &panel() { return *panel_; }
    NetworkTestClient &client() { return *client_; }
    // Gives names such as "panel-1" and "client-2", counting up so that no two connections in a
    // run share a name.
    QString nextName(const char *what) { return QStringLiteral("%1-%2").arg(QLatin1String(what)).arg(++connections_); }

    // The client attaches its object, as the client program does first.
    void attach()
    {
        // The client hands over its own object path, and the service must answer true.
        const QDBusMessage reply = client().callAndWait(QStringLiteral("AddNwClientReference"),
                                                        {QVariant::fromValue(client().path())});
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(describe(reply)));
        QCOMPARE(replyValue(reply).toBool(), true);
    }
    // Network Control entered by the client's list request, with the converter answering.
    void enterByRequest()
    {
        // Asking for the list is what switches the panel into Network Control (ControlMode 2) when
        // a client is attached and the converter answers.
        const QDBusMessage reply = client().callAndWait(QStringLiteral("GetDatafromJVane"));
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(describe(reply)));
        QCOMPARE(panel().state.ControlMode, 2);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(bus_.start()); }
    void init()
    {
        panel_ = std::make_unique<Panel>(bus_, nextName("panel"));
        // The service must own its bus name before the client is built and calls it.
        QCOMPARE(panel().service->start(panel().connection), JVaneNetwork::Start::Serving);
        client_ = std::make_unique<NetworkTestClient>(bus_, nextName("client"));
        // Every test starts with the two preset names A and B unless it changes them.
        panel().presets.names = {QStringLiteral("A"), QStringLiteral("B")};
    }
    void cleanup()
    {
        // The client goes before the panel, whose destructor stops the service and drops its
        // connection.
        client_.reset();
        panel_.reset();
    }

    void getDataReturnsTheListAndLocksThePanel();
    void getDataWithoutClientShowsTheBoxAndGoesBack();
    void listThatCannotBeReadSwitchesNoMode_data();
    void listThatCannotBeReadSwitchesNoMode();
    void clientSwitchMadeWhileTheActivateBoxIsUpStands();
    void networkButtonDeliversTheList_data();
    void networkButtonDeliversTheList();
    void busyClientIsAskedAgain_data();
    void busyClientIsAskedAgain();
    void checkStateFollowsTheMode();
    void dropNwClientReferenceTakesOnlyTheKeptClient();
    void leavingNetworkTellsTheClient_data();
    void leavingNetworkTellsTheClient();
    void silentConverterDuringRequest_data();
    void silentConverterDuringRequest();
    void noInTheLinkCheckBoxEndsInRemote();
    void failedSwitchNeverGoesBackToNetwork();
    void closedPortAtTheLinkCheckUnlocksAndFails();
    void brokenLineAtTheLinkCheckIsAnRs232Problem();
    void clientMayCallInWhileThePanelWaitsForIt();
    void clientThatIsGoneOrHangsDoesNotStopTheSwitch_data();
    void clientThatIsGoneOrHangsDoesNotStopTheSwitch();
    void sendPresetRecallsTheClientsName();
    void callsWaitWhileTheLineIsHeld();
    void resetJVane_data();
    void resetJVane();
    void missingPartsAndErrorsFailTheCall_data();
    void missingPartsAndErrorsFailTheCall();
    void badCallsGetBusErrors_data();
    void badCallsGetBusErrors();
    void nameTheBusCannotCarryIsRefused();
    void statusPollTellsTheClientTheLinkIsLost();
    void busNamesAndIntrospection_data();
    void busNamesAndIntrospection();
    void bothDeliverablesDescribeOneInterface();
    void secondPanelRunsWithoutTheService();
    void serviceJoinsTheLinkOnlyWithItsName();
};

void TestNetwork::getDataReturnsTheListAndLocksThePanel()
{
    attach();
    const QDBusMessage reply = client().callAndWait(QStringLiteral("GetDatafromJVane"));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.signature(), QStringLiteral("s"));
    // The requested list comes back as the call's string reply, with a separator after each name,
    // the last one included.
    QCOMPARE(replyValue(reply).toString(), QStringLiteral("A") + Sep + QStringLiteral("B") + Sep);

    QCOMPARE(panel().pages.shown, QList<int>{3});
    QCOMPARE(panel().state.ControlMode, 2);
    QCOMPARE(panel().state.SelectedControlMode, 2);
    QCOMPARE(panel().state.LastControlMode, 2);
    QVERIFY(panel().timerOn());
    QVERIFY(panel().state.NetworkModeActive);
    QVERIFY(panel().state.NetworkDataRequest);
    // The link check sends only the input status query to the converter.
    QCOMPARE(panel().converter.received(), QStringList{QStringLiteral("in.status?")});
    // A requested list is returned in the reply, so the client's accept callback is not used.
    QCOMPARE(client().acceptCalls, 0);

    // Locked to the mode buttons and Exit, "Comm. Setup" shown.
    QCOMPARE(panel().window.enabledButtons(),
             (QStringList{"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_7"}));
    QVERIFY(!panel().window.tabs->isTabEnabled(0));
    QVERIFY(!panel().window.tabs->isTabEnabled(1));
    QCOMPARE(panel().window.tabs->currentIndex(), 2);
    // Colour the control lamp takes in Network Control.
    QCOMPARE(panel().lamp, QStringLiteral("&H00FF00"));

    // Local Control lifts it again.
    panel().link.cmdControl_Click(0);
    QCOMPARE(panel().window.enabledButtons().size(), panel().window.buttons.size());
    QVERIFY(panel().window.tabs->isTabEnabled(0));
    QVERIFY(panel().window.tabs->isTabEnabled(1));
}

void TestNetwork::getDataWithoutClientShowsTheBoxAndGoesBack()
{
    // The client hears at once that it has not handed over its object; the operator's box
    // comes after that answer and stands as long as the operator leaves it.
    QDBusPendingCall call = client().call(QStringLiteral("GetDatafromJVane"));
    bool answeredBeforeTheBox = false;
    // Runs while the box is up and waits up to 5 s for the call, proving that the client was
    // answered first.
    panel().dialogs.whileNextBox(
        [&] { answeredBeforeTheBox = QTest::qWaitFor([&] { return call.isFinished(); }, 5000); });
    // The box's Ok is queued before anything triggers the box.
    panel().dialogs.answer(Dialogs::Answer::Ok);
    QVERIFY(QTest::qWaitFor([&] { return call.isFinished() && !panel().dialogs.boxes().isEmpty(); }, 5000));
    QVERIFY(answeredBeforeTheBox);
    const QDBusMessage reply = call.reply();
    QCOMPARE(reply.errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Failed"));
    QVERIFY2(reply.errorMessage().contains(QLatin1String("no client object has been handed over")),
             qPrintable(reply.errorMessage()));

    QCOMPARE(panel().dialogs.boxes().size(), 1);
    const Dialogs::Box box = panel().dialogs.boxes().first();
    QCOMPARE(box.text, ActivateText);
    QCOMPARE(box.title, QStringLiteral("WJVane"));
    QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(box.icon, Dialogs::Icon::None);

    // Back to Local Control, which pushes the settings again; nothing went to the converter
    // for the link check.
    QCOMPARE(panel().clicks, (QList<int>{2, 0}));
    QCOMPARE(panel().video.setJvaneCalls, 1);
    QCOMPARE(panel().state.ControlMode, 0);
    QVERIFY(!panel().state.NetworkModeActive);
    QVERIFY(!panel().state.NetworkDataRequest);
    // With no client object handed over, the link check is skipped, so the converter heard
    // nothing.
    QVERIFY(panel().converter.received().isEmpty());
    QVERIFY(!panel().lockout.isLocked());
}

void TestNetwork::listThatCannotBeReadSwitchesNoMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("byClient"); // the client's request, else the operator's Network button
    QTest::newRow("client's request in Local Control") << 0 << true;
    QTest::newRow("client's request in Remote Control") << 1 << true;
    QTest::newRow("client's request in Network Control") << 2 << true;
    QTest::newRow("Network button in Local Control") << 0 << false;
    QTest::newRow("Network button in Remote Control") << 1 << false;
}

// The list cannot be read (its box has told the operator why): the client hears why, and the
// panel stays in the mode it was in, as the operator and the client see it, without pushing the
// settings again. The operator's own click gets no second box.
void TestNetwork::listThatCannotBeReadSwitchesNoMode()
{
    QFETCH(int, mode);
    QFETCH(bool, byClient);
    attach();
    // Mode 2 can only be entered by the client's request; Local and Remote are set by clicking.
    if (mode == 2)
        enterByRequest();
    else
        panel().link.cmdControl_Click(mode);
    // The mode as the client, the operator and the rest of the panel find it.
    const auto seen = [this] {
        const QDBusMessage state = client().callAndWait(QStringLiteral("CheckState"));
        const PanelState &s = panel().state;
        QStringList mode{QStringLiteral("CheckState %1").arg(replyValue(state).toInt()),
                         QStringLiteral("ControlMode %1").arg(s.ControlMode),
                         QStringLiteral("SelectedControlMode %1").arg(s.SelectedControlMode),
                         QStringLiteral("LastControlMode %1").arg(s.LastControlMode),
                         QStringLiteral("NetworkModeActive %1").arg(s.NetworkModeActive),
                         QStringLiteral("NetworkDataRequest %1").arg(s.NetworkDataRequest),
                         QStringLiteral("status checks %1").arg(panel().timerOn()),
                         QStringLiteral("locked out %1").arg(panel().lockout.isLocked()),
                         QStringLiteral("lamp ") + panel().lamp};
        for (auto b = panel().painted.cbegin(); b != panel().painted.cend(); ++b)
            mode += QStringLiteral("cmdControl_%1 %2").arg(b.key()).arg(b.value());
        return mode;
    };
    const QStringList before = seen();
    const int pushes = panel().video.setJvaneCalls;
    // The failure is set only after the snapshot, so entering the starting mode above still listed
    // presets normally.
    panel().presets.failure = AppError(3704, QStringLiteral("The setting files could not be listed: another program "
                                                            "holds the database (database is locked)"),
                                       QStringLiteral("SQLite"));

    if (byClient) {
        const QDBusMessage reply = client().callAndWait(QStringLiteral("GetDatafromJVane"));
        QCOMPARE(reply.errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Failed"));
        QVERIFY2(reply.errorMessage().contains(QLatin1String("another program holds the database")),
                 qPrintable(reply.errorMessage()));
    } else {
        panel().link.controlModes().controlButtonClicked(2);
    }

    // The full snapshot matches, so no mode field, paint, lamp or lock changed.
    QCOMPARE(seen(), before);
    QCOMPARE(panel().video.setJvaneCalls, pushes);
    QVERIFY(panel().dialogs.boxes().isEmpty());
    // The listing error goes to the client, not to the error recorder.
    QVERIFY(panel().errors.errors.isEmpty());
    QCOMPARE(client().acceptCalls, 0);
}

void TestNetwork::clientSwitchMadeWhileTheActivateBoxIsUpStands()
{
    // The operator asks for Network Control before any client is there; while the box says so,
    // the client attaches and asks for its list, which completes the switch.
    panel().dialogs.whileNextBox([this] {
        attach();
        enterByRequest();
    });
    panel().dialogs.answer(Dialogs::Answer::Ok);
    // The click that raises the box comes after the hook and the answer are in place.
    panel().link.cmdControl_Click(2);

    // The Activate box is the only box; once the client's request has completed the switch, no
    // other box follows.
    QCOMPARE(panel().dialogs.texts(), QStringList{ActivateText});
    QCOMPARE(panel().state.ControlMode, 2);
    QVERIFY(panel().state.NetworkModeActive);
    QVERIFY(panel().lockout.isLocked());
}

void TestNetwork::networkButtonDeliversTheList_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("delivered");
    const QStringList list{QStringLiteral("A") + Sep + QStringLiteral("B") + Sep};
    QTest::newRow("from Local") << "local" << list;
    // When a request already stands, or Network Control is already in force, the button pushes
    // nothing to the client.
    QTest::newRow("client asked for the list before") << "requested" << QStringList();
    QTest::newRow("Network Control already in force") << "network" << QStringList();
    // An empty listing is still delivered, as one empty string.
    QTest::newRow("no file listed") << "empty" << QStringList{QString()};
}

void TestNetwork::networkButtonDeliversTheList()
{
    QFETCH(QString, before);
    QFETCH(QStringList, delivered);
    attach();
    if (before == QLatin1String("requested"))
        panel().state.NetworkDataRequest = true;
    if (before == QLatin1String("network"))
        panel().state.LastControlMode = 2;
    if (before == QLatin1String("empty"))
        panel().presets.names.clear();

    panel().link.cmdControl_Click(2);
    QCOMPARE(client().accepted, delivered);
    QCOMPARE(panel().state.ControlMode, 2);
    QCOMPARE(panel().state.SelectedControlMode, 2);
    QCOMPARE(panel().state.LastControlMode, 2);
    // A successful switch leaves status checks unblocked with the timer running.
    QCOMPARE(panel().state.StatusCheckBlocked, 0);
    QVERIFY(panel().timerOn());
    QVERIFY(panel().dialogs.boxes().isEmpty());
}

void TestNetwork::busyClientIsAskedAgain_data()
{
    QTest::addColumn<int>("busy");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("takes it at once") << 0 << 1 << true;
    // The client is asked once more after each busy answer: busy three times gives four attempts.
    QTest::newRow("busy three times") << 3 << 4 << true;
    QTest::newRow("busy nine times") << 9 << 10 << true;
    // Ten is the limit: a client that stays busy (1000 busy answers) is asked ten times and never
    // gets the list.
    QTest::newRow("busy every time") << 10 << 10 << false;
}

void TestNetwork::busyClientIsAskedAgain()
{
    QFETCH(int, busy);
    QFETCH(int, attempts);
    QFETCH(bool, delivered);
    attach();
    client().answerBusy(busy == 10 ? 1000 : busy);
    panel().random.value = 0.25;  // each pause: 500 passes of serving events
    if (!delivered)
        panel().dialogs.answer(Dialogs::Answer::Ok);
    const int served = panel().clock.servings();

    panel().link.cmdControl_Click(2);
    QCOMPARE(client().acceptCalls, attempts);
    QCOMPARE(client().accepted.size(), delivered ? 1 : 0);
    // The pauses are the clock's: the panel's work, with the operator's input kept waiting.
    QCOMPARE(panel().clock.servings() - served, (attempts - 1) * 500);
    if (!delivered) {
        // After the last failed attempt, one warning box is shown, and the switch still completes.
        QCOMPARE(panel().dialogs.boxes().size(), 1);
        const Dialogs::Box box = panel().dialogs.boxes().first();
        QCOMPARE(box.text, QStringLiteral("Unable to release server reference.  Retry later."));
        QCOMPARE(box.title, QStringLiteral("Remote Server Disconnect Error"));
        QCOMPARE(box.icon, Dialogs::Icon::Warning);
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    }
    // The switch completes either way.
    QCOMPARE(panel().state.ControlMode, 2);
    QCOMPARE(panel().state.LastControlMode, 2);
}

void TestNetwork::checkStateFollowsTheMode()
{
    const auto checkState = [this] {
        const QDBusMessage reply = client().callAndWait(QStringLiteral("CheckState"));
        // QCOMPARE returns from the enclosing function on failure, so it sits in an inner void
        // lambda because checkState returns int.
        [&] { QCOMPARE(reply.signature(), QStringLiteral("n")); }();
        return replyValue(reply).toInt();
    };
    attach();
    QCOMPARE(checkState(), 0);  // Local Control with a client attached
    enterByRequest();
    QCOMPARE(checkState(), 1);
    // SetState answers with an empty string and clears both the attached flag and
    // NetworkModeActive.
    QCOMPARE(replyValue(client().callAndWait(QStringLiteral("SetState"))).toString(), QString());
    QVERIFY(!panel().state.NetworkClientAttached);
    QVERIFY(!panel().state.NetworkModeActive);
    QCOMPARE(checkState(), 1);  // the mode, not the flags
    panel().link.cmdControl_Click(0);
    QCOMPARE(checkState(), 0);
}

void TestNetwork::dropNwClientReferenceTakesOnlyTheKeptClient()
{
    attach();
    NetworkTestClient other(bus_, nextName("other"));
    // The service keeps the caller's unique bus name and the object path it handed over.
    const NetworkClientId kept = panel().state.NetworkClient;
    QCOMPARE(kept.service, client().uniqueName());
    QCOMPARE(kept.path, QStringLiteral("/JVaneClient"));

    // Another object path of the same caller, and the same path from another caller.
    QDBusMessage reply = client().callAndWait(QStringLiteral("DropNwClientReference"),
                                              {QVariant::fromValue(QDBusObjectPath("/Other"))});
    // A different path from the same caller, and the same path from another caller, are both
    // refused and leave everything as it was.
    QCOMPARE(replyValue(reply).toBool(), false);
    reply = other.callAndWait(QStringLiteral("DropNwClientReference"),
                              {QVariant::fromValue(QDBusObjectPath("/JVaneClient"))});
    QCOMPARE(replyValue(reply).toBool(), false);
    QVERIFY(panel().state.NetworkModeActive);
    QVERIFY(panel().state.NetworkClientAttached);
    QCOMPARE(panel().state.NetworkClient, kept);

    reply = client().callAndWait(QStringLiteral("DropNwClientReference"), {QVariant::fromValue(client().path())});
    // Only the matching caller and path are accepted: NetworkModeActive is cleared, but the client
    // stays attached and recorded.
    QCOMPARE(replyValue(reply).toBool(), true);
    QVERIFY(!panel().state.NetworkModeActive);
    QVERIFY(panel().state.NetworkClientAttached);
    QCOMPARE(panel().state.NetworkClient, kept);
}

void TestNetwork::leavingNetworkTellsTheClient_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("stateChanges");
    QTest::newRow("to Local") << "" << 0 << 1;
    QTest::newRow("to Remote") << "" << 1 << 1;
    QTest::newRow("after DropNwClientReference") << "DropNwClientReference" << 0 << 1;
    // After SetState the client has already let go, so leaving Network Control sends no state
    // change.
    QTest::newRow("after SetState") << "SetState" << 0 << 0;
}

void TestNetwork::leavingNetworkTellsTheClient()
{
    QFETCH(QString, before);
    QFETCH(int, to);
    QFETCH(int, stateChanges);
    attach();
    enterByRequest();
    if (before == QLatin1String("DropNwClientReference"))
        client().callAndWait(before, {QVariant::fromValue(client().path())});
    else if (!before.isEmpty())
        client().callAndWait(before);

    panel().link.cmdControl_Click(to);
    QCOMPARE(client().stateChanges, stateChanges);
    QCOMPARE(panel().state.ControlMode, to);
    // A second switch that does not leave Network Control tells nothing.
    panel().link.cmdControl_Click(to);
    QCOMPARE(client().stateChanges, stateChanges);
}

void TestNetwork::silentConverterDuringRequest_data()
{
    QTest::addColumn<bool>("inNetworkBefore");
    QTest::addColumn<int>("endsIn");
    QTest::newRow("first request, from Local") << false << 0;
    // A second request made in Network Control falls back to Remote Control instead of Local.
    QTest::newRow("second request, in Network Control") << true << 1;
}

void TestNetwork::silentConverterDuringRequest()
{
    QFETCH(bool, inNetworkBefore);
    QFETCH(int, endsIn);
    attach();
    if (inNetworkBefore)
        enterByRequest();
    panel().converter.setSilent(true);
    // Ok is queued for the link-lost box the silent converter brings up.
    panel().dialogs.answer(Dialogs::Answer::Ok);

    const QDBusMessage reply = client().callAndWait(QStringLiteral("GetDatafromJVane"));
    // A silent converter is reported as the "Rs232 Problem" text in a normal reply, not as a bus
    // error.
    QCOMPARE(replyValue(reply).toString(), QStringLiteral("Rs232 Problem"));
    QCOMPARE(panel().dialogs.texts(), QStringList{LinkLostText});
    QCOMPARE(panel().state.ControlMode, endsIn);
    QCOMPARE(panel().state.SelectedControlMode, endsIn);
    QVERIFY(!panel().state.NetworkModeActive);
    QVERIFY(!panel().state.NetworkDataRequest);
    QVERIFY(!panel().lockout.isLocked());
    QCOMPARE(client().acceptCalls, 0);
    // Leaving Network Control after a second request tells the client.
    QCOMPARE(client().stateChanges, inNetworkBefore ? 1 : 0);
}

void TestNetwork::noInTheLinkCheckBoxEndsInRemote()
{
    attach();
    panel().converter.setSilent(true);
    // No in the link-check box must end in Remote Control, stop the status timer and block status
    // checks.
    panel().dialogs.answer(Dialogs::Answer::No);

    panel().link.cmdControl_Click(2);
    QCOMPARE(panel().dialogs.boxes().size(), 1);
    // The link-check box offers Yes, No and Cancel, unlike the Ok-only Activate box.
    QCOMPARE(panel().dialogs.boxes().first().buttons, Dialogs::Buttons::YesNoCancel);
    QCOMPARE(panel().clicks, (QList<int>{2, 1}));
    QCOMPARE(panel().state.ControlMode, 1);
    QCOMPARE(panel().state.SelectedControlMode, 1);
    QCOMPARE(panel().state.LastControlMode, 1);
    QCOMPARE(panel().state.AwaitReplies, 0);
    QCOMPARE(panel().state.StatusCheckBlocked, 1);
    QVERIFY(!panel().timerOn());
    QVERIFY(!panel().state.NetworkModeActive);
    QVERIFY(!panel().lockout.isLocked());
    QCOMPARE(client().acceptCalls, 0);
}

void TestNetwork::failedSwitchNeverGoesBackToNetwork()
{
    // In Network Control, the client lets go of the panel; the operator clicks Network again.
    attach();
    enterByRequest();
    // The client lets go while Network Control stands, so the next Network click finds no client.
    client().callAndWait(QStringLiteral("SetState"));
    panel().dialogs.answer(Dialogs::Answer::Ok);

    panel().link.cmdControl_Click(2);
    QCOMPARE(panel().dialogs.texts(), QStringList{ActivateText});
    // Network selected on entering, Network again on the click, then Remote; the failed switch
    // does not go back to Network.
    QCOMPARE(panel().clicks, (QList<int>{2, 2, 1}));
    QCOMPARE(panel().state.ControlMode, 1);
    QVERIFY(!panel().state.NetworkModeActive);
    QVERIFY(!panel().lockout.isLocked());
}

void TestNetwork::closedPortAtTheLinkCheckUnlocksAndFails()
{
    attach();
    // A closed port fails the link check before anything is sent.
    panel().port.setPortOpen(false);
    const QDBusMessage reply = client().callAndWait(QStringLiteral("GetDatafromJVane"));
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Failed"));
    // The bus error's message carries the numeric PortNotOpen code.
    QVERIFY2(reply.errorMessage().contains(QString::number(errc::PortNotOpen)), qPrintable(reply.errorMessage()));
    QCOMPARE(panel().state.ControlMode, 0);
    QVERIFY(!panel().state.NetworkModeActive);
    QVERIFY(!panel().lockout.isLocked());

    // From the button the error goes to the button's own error path.
    QVERIFY_THROWS_EXCEPTION(AppError, panel().link.cmdControl_Click(2));
    QCOMPARE(panel().state.ControlMode, 0);
    QVERIFY(!panel().lockout.isLocked());
}

// A line that broke before the client asked: the client hears "Rs232 Problem", as of a silent
// converter; the line's own box (the window's) is all the operator needs, so no second one.
void TestNetwork::brokenLineAtTheLinkCheckIsAnRs232Problem()
{
    attach();
    // The line breaks before the request, so the check sends nothing and shows no box of its own.
    panel().port.hangUp();
    const QDBusMessage reply = client().callAndWait(QStringLiteral("GetDatafromJVane"));
    QCOMPARE(replyValue(reply).toString(), QStringLiteral("Rs232 Problem"));
    QVERIFY(panel().dialogs.boxes().isEmpty());
    QVERIFY(panel().converter.received().isEmpty());
    QCOMPARE(panel().state.ControlMode, 0);
    QVERIFY(!panel().state.NetworkModeActive);
    QVERIFY(!panel().lockout.isLocked());
    QCOMPARE(client().acceptCalls, 0);
}

void TestNetwork::clientMayCallInWhileThePanelWaitsForIt()
{
    attach();
    QList<int> seen;
    // The client calls back into the panel while the panel is still delivering the list to it; the
    // panel must answer this nested call.
    client().onAccept = [&](const QString &) {
        // Still inside the panel's delivery: the panel must answer all the same.
        seen += replyValue(client().callAndWait(QStringLiteral("CheckState"))).toInt();
    };
    panel().link.cmdControl_Click(2);
    // During delivery, CheckState already reports Network Control (1).
    QCOMPARE(seen, QList<int>{1});
    QCOMPARE(client().accepted.size(), 1);
}

void TestNetwork::clientThatIsGoneOrHangsDoesNotStopTheSwitch_data()
{
    QTest::addColumn<bool>("gone");
    QTest::newRow("gone from the bus") << true;
    QTest::newRow("takes the call and never answers") << false;
}

void TestNetwork::clientThatIsGoneOrHangsDoesNotStopTheSwitch()
{
    QFETCH(bool, gone);
    attach();
    enterByRequest();
    // A short timeout keeps the hanging case quick; the 5 s bound below checks that the switch
    // does not wait on the client.
    panel().client.setTimeout(0.3);
    if (gone)
        client().leave();
    else
        client().setSilent(true);

    QElapsedTimer elapsed;
    elapsed.start();
    panel().link.cmdControl_Click(0);
    QCOMPARE(panel().state.ControlMode, 0);
    QVERIFY(!panel().lockout.isLocked());
    QVERIFY(elapsed.elapsed() < 5000);
    // The failed state-change call to the client is logged once, naming JVaneNwStateChange.
    QCOMPARE(panel().log.size(), 1);
    QVERIFY2(panel().log.first().contains(QLatin1String("JVaneNwStateChange")), qPrintable(panel().log.first()));

    // The next failure of the same client is not written again.
    panel().state.ControlMode = 2;
    panel().state.SelectedControlMode = 2;
    panel().link.cmdControl_Click(1);
    QCOMPARE(panel().state.ControlMode, 1);
    // The second failure of the same client adds no log entry.
    QCOMPARE(panel().log.size(), 1);
}

void TestNetwork::sendPresetRecallsTheClientsName()
{
    attach();
    enterByRequest();
    // A name typed earlier must be replaced by the client's name.
    panel().state.RecallName = QStringLiteral("typed on the Open panel");
    // Leading and trailing blanks are kept: the recall gets the name exactly as sent.
    const QString name = QStringLiteral("  Studio 1 ");
    const QDBusMessage reply = client().callAndWait(QStringLiteral("SendPresettoJVane"), {name});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // The reply is a variant holding an empty string.
    QCOMPARE(reply.signature(), QStringLiteral("v"));
    QCOMPARE(replyValue(reply).toString(), QString());
    QCOMPARE(panel().recall.recalled, QStringList{name});
    QCOMPARE(panel().state.RecallName, name);
}

void TestNetwork::callsWaitWhileTheLineIsHeld()
{
    attach();
    bool transferring = true;
    // While the hold callback returns true, requests that would use the line are refused as Busy.
    panel().service->setHold([&] { return transferring; });
    // Cleared first, so the empty check below covers only what was sent during the hold.
    panel().converter.clearReceived();

    const QDBusMessage held = client().callAndWait(QStringLiteral("GetDatafromJVane"));
    QCOMPARE(held.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(held.errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Busy"));
    const QDBusMessage reset = client().callAndWait(QStringLiteral("ResetJVane"));
    QCOMPARE(reset.errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Busy"));
    QVERIFY(panel().reset.indexes.isEmpty());
    QCOMPARE(panel().state.ControlMode, 0);
    QVERIFY(panel().converter.received().isEmpty()); // nothing mixed into the transfer
    // The state can still be asked for.
    const QDBusMessage state = client().callAndWait(QStringLiteral("CheckState"));
    // CheckState is still answered during the hold.
    QCOMPARE(state.type(), QDBusMessage::ReplyMessage);

    transferring = false;
    // Once the hold ends, the same request enters Network Control normally.
    enterByRequest();
}

void TestNetwork::resetJVane_data()
{
    QTest::addColumn<bool>("withClient");
    QTest::newRow("client object handed over") << true;
    QTest::newRow("no client object") << false;
}

void TestNetwork::resetJVane()
{
    QFETCH(bool, withClient);
    if (withClient) {
        attach();
        // After SetState the client is no longer attached, so both rows start detached.
        client().callAndWait(QStringLiteral("SetState"));
        QVERIFY(!panel().state.NetworkClientAttached);
    }
    const QDBusMessage reply = client().callAndWait(QStringLiteral("ResetJVane"));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(panel().reset.indexes, QList<int>{1});
    // The reset runs for an attached client, also one that never handed over an object.
    QCOMPARE(panel().reset.attachedAtCall, QList<bool>{true});
    // ResetJVane leaves the client attached in both rows.
    QVERIFY(panel().state.NetworkClientAttached);
}

void TestNetwork::missingPartsAndErrorsFailTheCall_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("error");
    QTest::newRow("recall not built") << "SendPresettoJVane" << "missing" << "com.orrerylabs.J_VANE_LUX.Error.NotAvailable";
    QTest::newRow("reset not built") << "ResetJVane" << "missing" << "com.orrerylabs.J_VANE_LUX.Error.NotAvailable";
    QTest::newRow("recall fails") << "SendPresettoJVane" << "fails" << "com.orrerylabs.J_VANE_LUX.Error.Failed";
}

void TestNetwork::missingPartsAndErrorsFailTheCall()
{
    QFETCH(QString, method);
    QFETCH(QString, trouble);
    QFETCH(QString, error);
    // A panel built without the recall and the reset.
    Panel bare(bus_, nextName("bare"), QStringLiteral("JVane"));
    NetworkHost host;
    host.lockout = &bare.lockout;
    host.link = &bare.link;
    host.pages = &bare.pages;
    host.presets = &bare.presets;
    host.dialogs = &bare.dialogs;
    host.random = &bare.random;
    // Only the "fails" row gives the host a recall, and that recall throws.
    if (trouble == QLatin1String("fails")) {
        host.recall = &bare.recall;
        bare.recall.fail = true;
    }
    bare.service = std::make_unique<JVaneNetwork>(bare.state, host,
                                                  JVaneNetworkIdentity::forDeliverable(QStringLiteral("JVane")));
    QCOMPARE(bare.service->start(bare.connection), JVaneNetwork::Start::Serving);

    const QVariantList args = method == QLatin1String("SendPresettoJVane") ? QVariantList{QStringLiteral("A")}
                                                                           : QVariantList{};
    // The third argument sends the call to the bare panel's bus name instead of the default one.
    const QDBusMessage reply = client().callAndWait(method, args, QStringLiteral("com.orrerylabs.JVane"));
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), error);
    if (trouble == QLatin1String("fails")) {
        QCOMPARE(bare.recall.recalled, QStringList{QStringLiteral("A")});
        // The recall's AppError text reaches the client in the Failed error's message.
        QVERIFY2(reply.errorMessage().contains(QLatin1String("Either BOF or EOF is True")), qPrintable(reply.errorMessage()));
    }
    // A call that fails does not leave the client attached.
    QVERIFY(!bare.state.NetworkClientAttached);
    // The service goes on serving.
    QCOMPARE(client().callAndWait(QStringLiteral("CheckState"), {}, QStringLiteral("com.orrerylabs.JVane")).type(),
             QDBusMessage::ReplyMessage);
}

void TestNetwork::badCallsGetBusErrors_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error");
    // Standard D-Bus error name for wrong or missing arguments.
    const QString invalidArgs = QDBusError::errorString(QDBusError::InvalidArgs);
    QTest::newRow("preset as a number") << "SendPresettoJVane" << QVariantList{42} << invalidArgs;
    QTest::newRow("preset missing") << "SendPresettoJVane" << QVariantList{} << invalidArgs;
    QTest::newRow("caller as a text") << "AddNwClientReference" << QVariantList{QStringLiteral("/JVaneClient")} << invalidArgs;
    QTest::newRow("drop with two paths") << "DropNwClientReference"
                                        << QVariantList{QVariant::fromValue(QDBusObjectPath("/a")),
                                                        QVariant::fromValue(QDBusObjectPath("/b"))}
                                        << invalidArgs;
    // An extra argument to a method that takes none is refused like a wrong type.
    QTest::newRow("argument to CheckState") << "CheckState" << QVariantList{true} << invalidArgs;
    QTest::newRow("unknown method") << "FormatDisk" << QVariantList{} << QDBusError::errorString(QDBusError::UnknownMethod);
}

void TestNetwork::badCallsGetBusErrors()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, error);
    const QDBusMessage reply = client().callAndWait(method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), error);
    // A refused call runs nothing: no recall, no attachment, no mode change.
    QVERIFY(panel().recall.recalled.isEmpty());
    QVERIFY(!panel().state.NetworkClientAttached);
    QCOMPARE(panel().state.ControlMode, 0);
}

void TestNetwork::nameTheBusCannotCarryIsRefused()
{
    attach();
    // A name holding a NUL character cannot travel as bus text, so the whole request fails with
    // InvalidText rather than sending a cut list.
    panel().presets.names = {QStringLiteral("A"), QStringLiteral("B") + QChar(0) + QStringLiteral("C")};
    QDBusMessage reply = client().callAndWait(QStringLiteral("GetDatafromJVane"));
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.InvalidText"));

    // Pushed by the Network button, the list is not sent cut short either.
    panel().link.cmdControl_Click(0);
    // A lone high surrogate is refused too: nothing is pushed and one log entry is written, yet
    // the switch to Network Control completes.
    panel().presets.names = {QStringLiteral("A"), QString(QChar(0xD800))};
    panel().link.cmdControl_Click(2);
    QCOMPARE(client().acceptCalls, 0);
    QCOMPARE(panel().log.size(), 1);
    QCOMPARE(panel().state.ControlMode, 2);

    // Ordinary text that includes the separator passes isBusText.
    QVERIFY(isBusText(QStringLiteral("Studio ") + QChar(0x2021) + QString::fromUtf8("\xF0\x9F\x8E\xA5")));
}

void TestNetwork::statusPollTellsTheClientTheLinkIsLost()
{
    attach();
    enterByRequest();
    // The status poll finds the converter silent while the client's request stands.
    panel().converter.setSilent(true);
    panel().dialogs.answer(Dialogs::Answer::Ok);
    // 4.5 s of virtual time lets the status poll run and meet the silent converter.
    panel().clock.advance(4.5);
    // The client is told through accept, with the same text a request would get.
    QCOMPARE(client().accepted, QStringList{QStringLiteral("Rs232 Problem")});
    QCOMPARE(panel().dialogs.texts(), QStringList{LinkLostText});
    QCOMPARE(panel().state.ControlMode, 1);
    QVERIFY(!panel().state.NetworkModeActive);
    QVERIFY(!panel().lockout.isLocked());
    // No separate state change is sent for this fall to Remote Control.
    QCOMPARE(client().stateChanges, 0);
}

void TestNetwork::busNamesAndIntrospection_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("busName");
    QTest::addColumn<QStringList>("guids");
    QTest::newRow("WJVane") << "WJVane" << "com.orrerylabs.WJVane"
                            << QStringList{"{A53DDCCB-87E7-4A23-8506-E09F879CFFA0}",
                                           "{0D9E2960-98FA-4E61-9A59-0F4905A0598B}",
                                           "{E29418A7-66E9-4F39-B9AA-2E01F680B205}"};
    QTest::newRow("JVane") << "JVane" << "com.orrerylabs.JVane"
                           << QStringList{"{031390FC-A539-46CC-9B04-34160EA818CF}",
                                          "{6DAFCE91-3C39-449E-A81E-2BC08E45945D}",
                                          "{1A37B96C-1015-4DB6-8189-F8B592B7A509}"};
}

void TestNetwork::busNamesAndIntrospection()
{
    QFETCH(QString, title);
    QFETCH(QString, busName);
    QFETCH(QStringList, guids);
    // The default title is served by the test's own panel; the other title needs a panel of its
    // own under its own name.
    std::unique_ptr<Panel> own;
    if (title != QLatin1String("WJVane")) {
        own = std::make_unique<Panel>(bus_, nextName("panel"), title);
        QCOMPARE(own->service->start(own->connection), JVaneNetwork::Start::Serving);
    }
    // gdbus runs as a separate process; qWaitFor keeps serving events so the panel can answer it,
    // and after 20 s the process is killed.
    const auto gdbus = [](const QStringList &arguments) {
        QProcess process;
        process.start(QStringLiteral("gdbus"), arguments);
        // The panel answers from this thread: keep serving events while gdbus waits.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000))
            process.kill();
        // Output and error text are joined, so a failure message shows whichever one gdbus wrote.
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    };

    const QString xml = gdbus({"introspect", "--session", "--xml", "--dest", busName, "--object-path", "/JVaneNetwork"});
    QVERIFY2(xml.contains(QLatin1String("<interface name=\"com.orrerylabs.J_VANE_LUX.JVaneNetwork\">")), qPrintable(xml));
    const QStringList methods{"GetDatafromJVane", "SendPresettoJVane", "CheckState", "AddNwClientReference",
                              "DropNwClientReference", "SetState", "ResetJVane"};
    // Each method is searched for after the previous find, so the loop also checks their order.
    qsizetype at = 0;
    for (const QString &method : methods) {  // all seven, in the interface's order
        const qsizetype found = xml.indexOf(QStringLiteral("<method name=\"%1\">").arg(method), at);
        QVERIFY2(found > at, qPrintable(method));
        at = found;
    }
    for (const QString &guid : guids)
        QVERIFY2(xml.contains(QStringLiteral("value=\"%1\"").arg(guid)), qPrintable(guid));

    const QString state = gdbus({"call", "--session", "--dest", busName, "--object-path", "/JVaneNetwork",
                                 "--method", "com.orrerylabs.J_VANE_LUX.JVaneNetwork.CheckState"});
    // In Local Control, CheckState answers a 16-bit 0, as gdbus prints it.
    QCOMPARE(state.trimmed(), QStringLiteral("(int16 0,)"));
}

void TestNetwork::bothDeliverablesDescribeOneInterface()
{
    // The two descriptions differ in their identifiers and nothing else.
    const auto interfaceOf = [](const QString &deliverable) {
        // One description resource per title; a missing resource gives an empty string, which
        // fails the checks below.
        QFile file(QStringLiteral(":/link/com.orrerylabs.J_VANE_LUX.JVaneNetwork.%1.xml").arg(deliverable));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QString xml = QString::fromUtf8(file.readAll());
        // Everything before the interface element is dropped, so only the interface bodies are
        // compared.
        xml = xml.mid(xml.indexOf(QLatin1String("<interface")));
        // Braced 36-character identifiers of upper-case hex digits and dashes are masked, so the
        // two descriptions can be compared.
        static const QRegularExpression guid(QStringLiteral("\\{[0-9A-F-]{36}\\}"));
        return xml.replace(guid, QStringLiteral("{guid}"));
    };
    const QString wjvane = interfaceOf(QStringLiteral("WJVane"));
    QVERIFY(wjvane.contains(QLatin1String("{guid}")));
    // Exactly three identifiers are masked, one per value the introspection test looks for.
    QCOMPARE(wjvane.count(QLatin1String("{guid}")), 3);
    QCOMPARE(interfaceOf(QStringLiteral("JVane")), wjvane);
}

void TestNetwork::secondPanelRunsWithoutTheService()
{
    Panel second(bus_, nextName("second"));
    // The same title means the same bus name, which the test's panel already holds, so this
    // service does not serve.
    QCOMPARE(second.service->start(second.connection), JVaneNetwork::Start::NameTaken);
    QVERIFY(!second.service->isServing());
    QCOMPARE(second.log.size(), 1);
    // The single log entry names the bus name that is already taken.
    QVERIFY2(second.log.first().contains(QLatin1String("com.orrerylabs.WJVane")), qPrintable(second.log.first()));
    // The first panel still answers.
    QCOMPARE(client().callAndWait(QStringLiteral("CheckState")).type(), QDBusMessage::ReplyMessage);

    // Once the first panel is gone the name can be taken.
    panel().service->stop();
    QCOMPARE(second.service->start(second.connection), JVaneNetwork::Start::Serving);
    QCOMPARE(second.log.size(), 1);
}

void TestNetwork::serviceJoinsTheLinkOnlyWithItsName()
{
    LinkRig rig;
    Window window;
    WidgetNetworkLockout lockout(&window.widget);
    window.handTo(lockout);
    FakePages pages;
    FakeListing presets;
    FixedRandom random;
    RealClock busClock;
    // Each service gets a fresh named connection; the recall, reset and the following part are
    // left null, and the last part is empty.
    const auto build = [&](const QString &title, const QString &connectionName) {
        return std::make_unique<NetworkService>(rig.state, rig.link, rig.dialogs, random, busClock, lockout,
                                                NetworkService::Parts{&pages, &presets, nullptr, nullptr, nullptr, {}},
                                                title, bus_.connect(connectionName));
    };
    // com.orrerylabs.WJVane is held by the test's panel.
    const QString taken = nextName("taken");
    {
        auto second = build(QStringLiteral("WJVane"), taken);
        // The exact warning must appear when the name is taken.
        QTest::ignoreMessage(QtWarningMsg,
                             "Network control is off: another panel already serves com.orrerylabs.WJVane.");
        QCOMPARE(second->start(), JVaneNetwork::Start::NameTaken);
        QVERIFY(!rig.link.controlModes().networkControlAvailable());
        QCOMPARE(rig.link.networkClient(), nullptr);
        // Without a network service, clicking Network leaves the panel in Local Control.
        rig.link.cmdControl_Click(2);  // nothing to switch to
        QCOMPARE(rig.state.ControlMode, 0);
    }
    QDBusConnection::disconnectFromBus(taken);

    const QString own = nextName("own");
    {
        auto service = build(QStringLiteral("JVane"), own);
        QCOMPARE(service->start(), JVaneNetwork::Start::Serving);
        QVERIFY(rig.link.controlModes().networkControlAvailable());
        // A serving service puts its own client on the link.
        QCOMPARE(rig.link.networkClient(), &service->client());
        QCOMPARE(client().callAndWait(QStringLiteral("CheckState"), {}, QStringLiteral("com.orrerylabs.JVane")).type(),
                 QDBusMessage::ReplyMessage);
    }
    // Destroying the service takes network control and its client off the link again.
    QVERIFY(!rig.link.controlModes().networkControlAvailable());
    QCOMPARE(rig.link.networkClient(), nullptr);
    QDBusConnection::disconnectFromBus(own);
}

// QTEST_MAIN creates a full application object, which the QWidget-based windows need.
QTEST_MAIN(TestNetwork)
#include "tst_link_network.moc"
