// A network client asks for the panel while a box or a file dialog is open over the main window:
// the box is part of the work that raised it, so the client's call waits until the box is
// answered and that work has ended, and only then takes the panel. The box stays answerable with
// its buttons and keys, what raised it goes on once it is answered, the client's call returns
// with the list, the lock-out takes the window's own buttons, never a box's, and Local Control
// gives the operator the whole panel back. The boxes are the program's real ones.

#include "NetworkTestClient.h"
#include "ShellRig.h"

#include "link/pages/NetworkLockout.h"
#include "storage/pages/ImportExportPage.h"
#include "ui/ButtonArray.h"
#include "ui/RealDialogs.h"

#include <QApplication>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

const QString Sep = QString(QChar(0x2021));
const QStringList LockedOut{"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_7"};

// The enabled buttons of the window itself, by name; a box open over it has buttons of its own.
QStringList ownEnabledButtons(const QWidget &window)
{
    QStringList names;
    for (QPushButton *b : window.findChildren<QPushButton *>())
        if (b->window() == &window && b->isEnabled())
            names += b->objectName();
    names.sort();
    return names;
}

// The buttons a box shows, each with whether it takes a click.
QStringList boxButtons(const QWidget &box)
{
    QStringList shown;
    for (QPushButton *b : box.findChildren<QPushButton *>())
        if (b->window() == &box && b->isVisibleTo(&box))
            shown += b->text().remove(QLatin1Char('&'))
                     + (b->isEnabled() ? QStringLiteral(": on") : QStringLiteral(": off"));
    shown.sort();
    return shown;
}

QPushButton *boxButton(const QWidget &box, const QString &text)
{
    for (QPushButton *b : box.findChildren<QPushButton *>())
        if (b->isVisibleTo(&box) && b->text().remove(QLatin1Char('&')) == text)
            return b;
    return nullptr;
}

// Rows of table saved in the panel's own database, written as another program would.
bool addSavedFiles(frmJVaneLux &w, const QStringList &names)
{
    w.dataConnection().connection().EstablishConnection();
    QSqlQuery q(w.dataConnection().connection().database());
    for (const QString &name : names) {
        if (!q.prepare(QStringLiteral("INSERT INTO saved (Name, Input_Format, Output_Format) VALUES (?, 3, 1)")))
            return false;
        q.addBindValue(name);
        if (!q.exec())
            return false;
    }
    w.dataConnection().connection().TerminateConnection();
    return true;
}

QStringList texts(const QListWidget *list)
{
    QStringList t;
    for (int i = 0; i < list->count(); ++i)
        t += list->item(i)->text();
    return t;
}

// The main window on the panel's fakes, with the program's real boxes and file dialogs.
struct RealBoxPanel {
    PanelRig fakes;
    RealDialogs dialogs;
    std::unique_ptr<frmJVaneLux> window;

    RealBoxPanel()
    {
        window = std::make_unique<frmJVaneLux>(
            ShellServices{fakes.clock, dialogs, fakes.terminator, fakes.port, nullptr, fakes.pageSources},
            PanelRig::startupState());
        window->Form_Load();
        window->show();
        dialogs.openOver(window.get());
        fakes.converter.clearReceived();
    }
};

} // namespace

class TestShellLockOutBoxes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void boxOpenWhenAClientTakesControl_data();
    void boxOpenWhenAClientTakesControl();
    void lockOutLeavesBoxesAsTheyAre_data();
    void lockOutLeavesBoxesAsTheyAre();

private:
    PrivateSessionBus bus_;
    int connections_ = 0;
};

void TestShellLockOutBoxes::initTestCase()
{
    useFusion();
    QVERIFY(bus_.start());
}

void TestShellLockOutBoxes::boxOpenWhenAClientTakesControl_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("underTheLockOut"); // the client took control before the box came up
    QTest::newRow("OK: the client's recall names no setting file (Return)") << QStringLiteral("recall") << false;
    QTest::newRow("Yes/No/Cancel: the sync-loss question (Yes clicked)") << QStringLiteral("sync loss") << false;
    QTest::newRow("the time-out box of an unanswered command (Yes clicked)") << QStringLiteral("time-out") << false;
    QTest::newRow("the sync-loss question (Esc)") << QStringLiteral("sync loss, Esc") << false;
    QTest::newRow("a file dialog: the database import (name typed, Open clicked)") << QStringLiteral("import") << false;
    QTest::newRow("OK: the client's own recall under the lock-out (Return)") << QStringLiteral("recall") << true;
}

// The box comes up; while it is open the client asks for the list (or it has asked before, and
// the box comes up under the lock-out). The call waits: the window and the box keep the buttons
// they had, and the box is answered as the operator answers it. Once what raised the box has
// ended, the list comes back and the window's buttons are locked out; then Local Control frees
// everything.
void TestShellLockOutBoxes::boxOpenWhenAClientTakesControl()
{
    QFETCH(QString, box);
    QFETCH(bool, underTheLockOut);
    RealBoxPanel panel;
    frmJVaneLux &w = *panel.window;
    FakeConverter &converter = panel.fakes.converter;
    const QString connection = QStringLiteral("panel_boxes_%1").arg(++connections_);
    QCOMPARE(w.startNetworkControl(QStringLiteral("WJVane"), bus_.connect(connection)), JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("client_boxes_%1").arg(connections_));
    QCOMPARE(replyValue(client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}))
                 .toBool(),
             true);
    QVERIFY(addSavedFiles(w, {QStringLiteral("Studio")}));
    const QStringList before = ownEnabledButtons(w);
    QVERIFY(before.contains(QStringLiteral("cmdMain_1")));

    // What raises the box, how the operator answers it, and what shows the operation went on.
    std::optional<QDBusPendingCall> recall;
    const QString importFile = panel.fakes.data.filePath(QStringLiteral("carried.db"));
    std::function<void()> raise;
    std::function<void(QWidget &)> answer;
    std::function<void()> wentOn;
    // The buttons the box shows, as the box itself sets them.
    QStringList boxShows{"Cancel: on", "No: on", "Yes: on"};
    if (box == QLatin1String("recall")) {
        boxShows = QStringList{"OK: on"};
        raise = [&] { recall = client.call(QStringLiteral("SendPresettoJVane"), {QStringLiteral("Nobody")}); };
        answer = [](QWidget &shown) { QTest::keyClick(&shown, Qt::Key_Return); };
        wentOn = [&] {
            // The call that raised the box was answered before it showed: its answer is there.
            QVERIFY(recall && QTest::qWaitFor([&] { return recall->isFinished(); }, 20000));
            QCOMPARE(recall->reply().errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Failed"));
            QVERIFY2(recall->reply().errorMessage().contains(QLatin1String("\"Nobody\"")),
                     qPrintable(recall->reply().errorMessage()));
        };
    } else if (box.startsWith(QLatin1String("sync loss"))) {
        converter.setValue(QStringLiteral("in.status"), QStringLiteral("0"));
        raise = [&] { panel.fakes.clock.advance(4.5); };
        const bool escape = box.endsWith(QLatin1String("Esc"));
        answer = [&converter, escape](QWidget &shown) {
            // The input is back by the time the operator answers.
            converter.setValue(QStringLiteral("in.status"), QStringLiteral("3"));
            converter.clearReceived();
            if (escape)
                QTest::keyClick(&shown, Qt::Key_Escape);
            else if (QPushButton *yes = boxButton(shown, QStringLiteral("Yes")))
                QTest::mouseClick(yes, Qt::LeftButton);
        };
        wentOn = [&, escape] {
            // Yes asks the converter again; Cancel ends the check without asking. The client's
            // link check comes after the status check.
            QCOMPARE(converter.received(),
                     escape ? QStringList{"in.status?"} : (QStringList{"in.status?", "in.status?"}));
            QCOMPARE(w.state().SyncLossAnswer, 0);
            QCOMPARE(w.state().StatusCheckBusy, false);
        };
    } else if (box == QLatin1String("time-out")) {
        QPushButton *extVideo = w.findChild<QPushButton *>(QStringLiteral("cmdGenlock_2"));
        QVERIFY(extVideo);
        for (int page = 0; page < frmJVaneLux::PageCount; ++page)
            if (w.pic(page)->isAncestorOf(extVideo))
                w.cmdMain_Click(page);
        QVERIFY(extVideo->isVisible());
        // The converter leaves this one command unanswered; it answers the client's check.
        converter.setAnswer(QStringLiteral("out.genlock=2;"), QString());
        raise = [extVideo] { QTest::mouseClick(extVideo, Qt::LeftButton); };
        answer = [&converter](QWidget &shown) {
            converter.setAnswer(QStringLiteral("out.genlock=2;"), QStringLiteral("200"));
            converter.clearReceived();
            if (QPushButton *yes = boxButton(shown, QStringLiteral("Yes")))
                QTest::mouseClick(yes, Qt::LeftButton);
        };
        wentOn = [&] {
            // Yes sends the command again, and the converter takes it; then the client's link
            // check goes out.
            QCOMPARE(converter.received(), (QStringList{"out.genlock=2;", "in.status?"}));
            QCOMPARE(w.state().mirror.GenlockMode, 2);
        };
    } else {
        // Open waits for a name.
        boxShows = QStringList{"Cancel: on", "Open: off"};
        // An exchange file has the preset database's layout: a copy of the panel's own will do.
        QVERIFY(QFile::copy(w.dataConnection().connection().database().databaseName(), importFile));
        w.cmdMain_Click(2);
        ImportExportPage *page = w.importExportPage();
        raise = [page] { QTest::mouseClick(page->cmdDatabase()[0], Qt::LeftButton); };
        answer = [importFile](QWidget &shown) {
            auto *name = shown.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->clear();
            QTest::keyClicks(name, importFile);
            if (QPushButton *open = boxButton(shown, QStringLiteral("Open")))
                QTest::mouseClick(open, Qt::LeftButton);
        };
        wentOn = [&, page] { QCOMPARE(texts(page->ListFullPreset()), QStringList{"Studio"}); };
    }

    // Everything happens while the box is up, as it would behind the operator's back.
    bool seen = false;
    bool answered = false;
    bool listWhileShown = false;
    QStringList buttonsBefore;
    QStringList buttonsDuring;
    QStringList windowAtBox;
    QStringList windowDuring;
    std::optional<QDBusPendingCall> listCall;
    QDBusMessage list;
    // A box over the box would wait for an answer nobody gives: it is closed with Esc and named.
    QStringList strayBoxes;
    QPointer<QWidget> first;
    QTimer strays;
    strays.setInterval(50);
    connect(&strays, &QTimer::timeout, this, [&] {
        auto *other = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (first && other && other != first && other->isVisible()) {
            strayBoxes += other->text();
            QTest::keyClick(other, Qt::Key_Escape);
        }
    });
    strays.start();
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        if (!shown || !shown->isVisible())
            return;
        watch.stop();
        seen = true;
        first = shown;
        buttonsBefore = boxButtons(*shown);
        windowAtBox = ownEnabledButtons(w);
        if (!underTheLockOut) {
            listCall = client.call(QStringLiteral("GetDatafromJVane"));
            // Time enough for the call to come in; it waits for the box.
            listWhileShown = QTest::qWaitFor([&] { return listCall->isFinished(); }, 500);
        }
        buttonsDuring = boxButtons(*shown);
        windowDuring = ownEnabledButtons(w);
        answer(*shown);
        answered = QTest::qWaitFor([shown] { return !shown->isVisible(); }, 2000);
        if (!answered) {
            // Closed the way the operator could not, so the test ends and says why.
            if (auto *message = qobject_cast<QMessageBox *>(shown))
                message->done(message->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
            else
                qobject_cast<QDialog *>(shown)->reject();
        }
    });
    watch.start();
    if (underTheLockOut)
        list = client.callAndWait(QStringLiteral("GetDatafromJVane"));
    raise();
    QVERIFY(QTest::qWaitFor([&] { return seen && QApplication::activeModalWidget() == nullptr; }, 30000));
    if (listCall) {
        QVERIFY(QTest::qWaitFor([&] { return listCall->isFinished(); }, 20000));
        list = listCall->reply();
    }

    strays.stop();
    QCOMPARE(strayBoxes, QStringList());
    QCOMPARE(list.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(replyValue(list).toString(), QStringLiteral("Studio") + Sep);
    QVERIFY2(!listWhileShown, "the client's call ran inside the box's work");
    QCOMPARE(windowDuring, windowAtBox);
    QCOMPARE(buttonsBefore, boxShows);
    QCOMPARE(buttonsDuring, boxShows);
    QVERIFY2(answered, "the box did not take the operator's answer");
    wentOn();

    // Still under the client until the operator takes the panel back.
    QCOMPARE(w.state().ControlMode, 2);
    QCOMPARE(ownEnabledButtons(w), LockedOut);
    QCOMPARE(w.CurrentPage(), int(frmJVaneLux::ToolsPage));
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdControl_0")), Qt::LeftButton);
    QCOMPARE(w.state().ControlMode, 0);
    QCOMPARE(ownEnabledButtons(w), before);
    QVERIFY(w.vsTabTools()->isTabEnabled(0));
    QVERIFY(w.vsTabTools()->isTabEnabled(1));
    QCOMPARE(client.stateChanges, 1);
    panel.window.reset();
    QDBusConnection::disconnectFromBus(connection);
}

void TestShellLockOutBoxes::lockOutLeavesBoxesAsTheyAre_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("opened");
    for (const char *box : {"message box", "file dialog"})
        for (const char *opened : {"before the lock-out", "under it", "under it, applied again"})
            QTest::addRow("%s, opened %s", box, opened) << QString::fromLatin1(box) << QString::fromLatin1(opened);
}

// The lock-out alone, on a window with a box over it: applying it, applying it again (a client's
// reset under Network Control) and lifting it leave the box's buttons as the box set them: a
// file dialog's Open stays off while no name is typed, and comes on when one is.
void TestShellLockOutBoxes::lockOutLeavesBoxesAsTheyAre()
{
    QFETCH(QString, box);
    QFETCH(QString, opened);
    QWidget window;
    auto *mode = new QPushButton(QStringLiteral("Local Control"), &window);
    auto *page = new QPushButton(QStringLiteral("File"), &window);
    WidgetNetworkLockout lockout(&window);
    lockout.setExemptButtons({mode});
    window.show();

    std::unique_ptr<QDialog> dialog;
    QLineEdit *name = nullptr;
    const auto open = [&] {
        if (box == QLatin1String("message box")) {
            dialog = RealDialogs::messageBox(
                {QStringLiteral("Message: Sync loss check input Video"), QString(), Dialogs::Buttons::YesNoCancel},
                &window);
        } else {
            Dialogs::FileRequest request;
            request.title = QStringLiteral("WJVane Database Import");
            request.mustExist = false;
            dialog = RealDialogs::fileDialog(request, false, &window);
        }
        dialog->show();
        name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    };
    if (opened == QLatin1String("before the lock-out"))
        open();
    lockout.apply();
    if (opened != QLatin1String("before the lock-out"))
        open();
    const QStringList shown = boxButtons(*dialog);
    QVERIFY2(shown.filter(QStringLiteral(": on")).size() > 0, qPrintable(shown.join(", ")));
    if (box == QLatin1String("file dialog"))
        QVERIFY2(shown.contains(QStringLiteral("Open: off")), qPrintable(shown.join(", ")));
    if (opened.endsWith(QLatin1String("again")))
        lockout.apply();
    QVERIFY(mode->isEnabled());
    QVERIFY(!page->isEnabled());
    QCOMPARE(boxButtons(*dialog), shown);

    lockout.lift();
    QVERIFY(page->isEnabled());
    QCOMPARE(boxButtons(*dialog), shown);
    if (name) {
        // The dialog still governs its own Open button once the lock-out is gone.
        QTest::keyClicks(name, QStringLiteral("carried.db"));
        QVERIFY(boxButton(*dialog, QStringLiteral("Open"))->isEnabled());
    }
}

QTEST_MAIN(TestShellLockOutBoxes)
#include "tst_shell_lockoutboxes.moc"
