/*
 * Drives the Change Version entry through its widget alone, with every collaborator replaced by a
 * recorder. ScriptedRandom feeds the challenge draws, ScriptedDialogs answers message boxes from a
 * queue, RecordingErrors collects error numbers, and Host stands for the main window's lock and
 * for where an accepted configuration goes. Before each test, init builds a fresh PanelState with
 * ModuleConfig 31 and a new widget over these parts. After each test, cleanup destroys the widget
 * and checks that every queued dialog answer was used. Most tests fill both boxes and click
 * through press, then check the configuration, what Host stored, the boxes shown and the challenge
 * now displayed.
 */
#include "common/WindowBusy.h"
#include "common/AppError.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "common/RandomSource.h"
#include "shell/ChangeVersionCodes.h"
#include "data/DataConnection.h"
#include "data/ErrorLog.h"
#include "data/SharedConnection.h"
#include "storage/ScreenState.h"
#include "support/TempDataDir.h"
#include "shell/ChangeVersionWidget.h"
#include "shell/StartupOptions.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>

#include <memory>

using namespace jvane;
using Answer = Dialogs::Answer;

namespace {

class ScriptedRandom : public RandomSource {
public:
    double next() override
    {
        ++draws;
        // Returns the queued values in order and 0.5 once they run out, so a test that queues
        // fewer values than the widget draws sees challenge 100 (0.5 × 200) from then on.
        return values.isEmpty() ? 0.5 : values.takeFirst();
    }
    QList<double> values;
    int draws = 0;
};

class RecordingErrors : public ErrorReporter {
public:
    // Keeps only each error's number, in the order reported, so a test can compare the whole list;
    // an empty list means nothing was reported.
    void HandleError(const AppError &error) override { errors += error.number(); }
    QList<qint32> errors;
};

// The main window as Change Version sees it: its lock and where an accepted configuration goes.
class Host {
public:
    // Counts only the changes to disabled, so disables tells how many times the lock was taken. A
    // change that locks and then releases once leaves windowEnabled true and disables at 1.
    void setWindowEnabled(bool enabled)
    {
        windowEnabled = enabled;
        if (!enabled)
            ++disables;
    }
    // Each accepted configuration is appended, so a list holding one value shows it was passed on
    // exactly once. The lambda captures this, so it is only valid while this Host exists.
    std::function<void(int)> store()
    {
        return [this](int value) { stored += value; };
    }
    // A fresh start for the next test (the lock stays the one the widget was given).
    void reset()
    {
        windowEnabled = true;
        disables = 0;
        busy = false;
        stored.clear();
    }
    bool windowEnabled = true;
    int disables = 0;
    bool busy = false;
    QList<int> stored;
    // The main window's lock as Change Version takes it, recorded as the window and the pointer.
    WindowBusy lock{WindowBusy::Window{[this](bool locked) { setWindowEnabled(!locked); },
                                       [this](bool pointerBusy) { busy = pointerBusy; }, {}, {}}};
};

// Everything the program prints while a test runs: no access code may show up in it.
QStringList *printed = nullptr;
// Installed as the Qt message handler for the length of one test. It appends each message only
// while printed points at a list, and does nothing otherwise.
void capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (printed)
        *printed += text;
}

} // namespace

class TestChangeVersion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void controlsAsCreated();
    void buttonEnabledOnlyOnceBothBoxesHoldText();
    void defaultCodeAcceptedOnlyBeforeTheFirstChallenge();
    void answerToTheChallengeChangesTheConfiguration();
    void configurationStoredWithTheNextScreenStore();
    void typedConfigurations_data();
    void typedConfigurations();
    void conversionErrorsKeepTheChallenge_data();
    void conversionErrorsKeepTheChallenge();
    void emptyConfigurationIsNotData();
    void onlyModelOneOffersTheChange_data();
    void onlyModelOneOffersTheChange();
    void challengeDrawnFromOneTo200_data();
    void challengeDrawnFromOneTo200();
    void answersDerivedFromTheConfiguredCode();

private:
    void press(const QString &configuration, const QString &code);

    PanelState state_;
    std::unique_ptr<ChangeVersionCodes> codes_;
    ScriptedRandom random_;
    test::ScriptedDialogs dialogs_;
    RecordingErrors errors_;
    Host host_;
    // Declared last, so it is destroyed before the members above it; it holds references to every
    // one of them.
    std::unique_ptr<ChangeVersionWidget> widget_;
};

// Rebuilds each collaborator before the widget because the widget takes them all by reference.
// Replacing codes_ first relies on cleanup having already destroyed the previous widget, which
// referred to the old codes_. Assigning a fresh ScriptedRandom empties its queue and resets its
// draw count.
void TestChangeVersion::init()
{
    state_ = PanelState{};
    state_.ExeName = QStringLiteral("WJVane");
    state_.ServiceCode = defaultServiceCode();
    // 31 is the highest configuration the rows below accept, so a refused entry shows as
    // ModuleConfig staying at 31 and nothing being stored.
    state_.ModuleConfig = 31;
    codes_ = std::make_unique<ChangeVersionCodes>(defaultServiceCode());
    random_ = ScriptedRandom{};
    dialogs_.clear();
    errors_.errors.clear();
    host_.reset();
    widget_ = std::make_unique<ChangeVersionWidget>(state_, *codes_, random_, dialogs_, errors_, host_.lock,
                                                   host_.store());
}

// pendingAnswers must be 0, so each test queues exactly as many answers as the boxes it expects. A
// leftover answer means a box the test expected never appeared.
void TestChangeVersion::cleanup()
{
    widget_.reset();
    QCOMPARE(dialogs_.pendingAnswers(), 0);
}

// Calls the click handler directly, which bypasses whether the button is enabled;
// emptyConfigurationIsNotData relies on this to press with an empty configuration.
void TestChangeVersion::press(const QString &configuration, const QString &code)
{
    widget_->txt204a()->setText(configuration);
    widget_->txt204b()->setText(code);
    widget_->cmdChangeJvaneVer_Click();
}

// Both entry boxes mask their text, and the challenge box is disabled and stays empty until a
// challenge is drawn. The findChild checks pin the object names the controls can be found by.
void TestChangeVersion::controlsAsCreated()
{
    QCOMPARE(widget_->txt204a()->echoMode(), QLineEdit::Password);
    QCOMPARE(widget_->txt204a()->maxLength(), 50);
    QCOMPARE(widget_->txt204b()->echoMode(), QLineEdit::Password);
    QCOMPARE(widget_->txt204b()->maxLength(), 30);
    QVERIFY(!widget_->txt204c()->isEnabled());
    QCOMPARE(widget_->txt204c()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(widget_->txt204c()->text(), QString());
    QCOMPARE(widget_->cmdChangeJvaneVer()->text(), QStringLiteral("&Change Version"));
    QCOMPARE(widget_->findChild<QPushButton *>(QStringLiteral("cmdChangeJvaneVer")), widget_->cmdChangeJvaneVer());
    QCOMPARE(widget_->findChild<QLineEdit *>(QStringLiteral("txt204a")), widget_->txt204a());
}

void TestChangeVersion::buttonEnabledOnlyOnceBothBoxesHoldText()
{
    QPushButton *button = widget_->cmdChangeJvaneVer();
    QVERIFY(!button->isEnabled());
    QTest::keyClicks(widget_->txt204a(), QStringLiteral("9"));
    QVERIFY(!button->isEnabled());
    QTest::keyClicks(widget_->txt204b(), QStringLiteral("1"));
    QVERIFY(button->isEnabled());
    // Emptying the boxes (as the page does when it shows them) leaves the button enabled.
    widget_->clearEntries();
    QVERIFY(button->isEnabled());
}

// Before any challenge exists, the default code opens the change. Configuration 9 is applied and
// stored once, no box appears, the lock is taken once and released, and the click draws challenge
// 37 from 0.185. The second click offers the same code against challenge 37 and is refused with a
// titled box. Only the code box is cleared, ModuleConfig stays 9, and a new challenge, 100 from
// 0.5, is still drawn.
void TestChangeVersion::defaultCodeAcceptedOnlyBeforeTheFirstChallenge()
{
    random_.values = {0.185, 0.5};
    press(QStringLiteral("9"), QStringLiteral("47305816"));
    QCOMPARE(state_.ModuleConfig, 9);
    QCOMPARE(host_.stored, QList<int>{9});
    QCOMPARE(dialogs_.boxes().size(), 0);
    QCOMPARE(widget_->txt204c()->text(), QStringLiteral("37"));
    QVERIFY(host_.windowEnabled);
    QCOMPARE(host_.disables, 1);
    QVERIFY(!host_.busy);

    // The refusal raises one box, so one answer is queued before the press.
    dialogs_.answer(Answer::Ok);
    press(QStringLiteral("5"), QStringLiteral("47305816"));
    QCOMPARE(dialogs_.texts(), QStringList{QStringLiteral("wrong password")});
    QCOMPARE(dialogs_.boxes().at(0).title, QStringLiteral("WJVANE"));
    QCOMPARE(widget_->txt204b()->text(), QString());
    QCOMPARE(widget_->txt204a()->text(), QStringLiteral("5"));
    QCOMPARE(state_.ModuleConfig, 9);
    QCOMPARE(host_.stored, QList<int>{9});
    QCOMPARE(widget_->txt204c()->text(), QStringLiteral("100"));
}

// Captures every Qt message during the test, so the end can check that neither the challenge's
// answer nor the default code was ever printed.
void TestChangeVersion::answerToTheChallengeChangesTheConfiguration()
{
    QStringList messages;
    printed = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(capture);

    random_.values = {0.185, 0.5};
    // Draws from 0.185 and shows challenge 37 (0.185 × 200) without any press.
    widget_->newChallenge();
    QCOMPARE(widget_->txt204c()->text(), QStringLiteral("37"));
    const QString answer37 = codes_->answer(37);
    // Challenge 100 comes next (0.5 × 200). If its answer equalled 37's, the reuse below could
    // pass for the wrong reason.
    QVERIFY(answer37 != codes_->answer(100));
    press(QStringLiteral("9"), answer37);
    QCOMPARE(state_.ModuleConfig, 9);
    QCOMPARE(host_.stored, QList<int>{9});
    QCOMPARE(widget_->txt204c()->text(), QStringLiteral("100"));

    // The answer is used up with its challenge.
    dialogs_.answer(Answer::Ok);
    press(QStringLiteral("6"), answer37);
    QCOMPARE(dialogs_.texts(), QStringList{QStringLiteral("wrong password")});
    QCOMPARE(widget_->txt204b()->text(), QString());
    QCOMPARE(state_.ModuleConfig, 9);

    // The handler is restored and printed is cleared before the checks in the loop, so a failing
    // check there cannot return while printed still points at this function's list.
    qInstallMessageHandler(previous);
    printed = nullptr;
    for (const QString &m : messages) {
        QVERIFY(!m.contains(answer37));
        QVERIFY(!m.contains(defaultServiceCode()));
    }
}

// Uses a real temporary data directory and database. The widget's store callback goes to
// ScreenState::setJvaneVersion, and the test reads the INITIAL table directly to show the value
// reaches the file only through Save_Screen.
void TestChangeVersion::configurationStoredWithTheNextScreenStore()
{
    test::TempDataDir dir;
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection data{connection};
    state_.DeviceModel = 1;
    ScreenState screen{state_, data, errors_};
    screen.OpenInitialRecordset();
    screen.InitializeSettings();
    bool windowEnabled = true;
    // A lock of its own with only the window callback, because this test builds its own widget
    // rather than using widget_.
    WindowBusy lock{WindowBusy::Window{[&](bool locked) { windowEnabled = !locked; }, {}, {}, {}}};
    ChangeVersionWidget widget(state_, *codes_, random_, dialogs_, errors_, lock,
                               [&screen](int value) { screen.setJvaneVersion(value); });
    // Opens a separate SQLite connection named peek for each read. The inner block destroys the
    // query and database handles before removeDatabase, which Qt needs so it can drop the
    // connection while nothing still uses it.
    const auto stored = [] {
        QVariant value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(databasePath());
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT Jvane_version FROM INITIAL WHERE ID = 1"));
            if (q.next())
                value = q.value(0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return value;
    };

    widget.txt204a()->setText(QStringLiteral("9"));
    widget.txt204b()->setText(QStringLiteral("47305816"));
    widget.cmdChangeJvaneVer_Click();
    QCOMPARE(state_.ModuleConfig, 9);
    QVERIFY(windowEnabled);
    QVERIFY(stored().toInt() != 9); // the file gets it with the next store
    screen.Save_Screen();
    QCOMPARE(stored().toInt(), 9);
    // Nothing on the whole path, from opening the recordset to saving, reports an error.
    QCOMPARE(errors_.errors, QList<qint32>{});
}

// Each row gives the text typed and the configuration it should become. 2.5 and 3.5 show that
// halves round to the even neighbour (2 and 4), and blanks around the number are ignored. Any
// number outside 0 to 31 after conversion is refused with a message.
void TestChangeVersion::typedConfigurations_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored"); // -1: refused
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("31") << "31" << 31;
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("blanks around") << " 22 " << 22;
    QTest::newRow("32 no such modules") << "32" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("1000") << "1000" << -1;
}

void TestChangeVersion::typedConfigurations()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    // No challenge has been drawn yet, so ServiceCode still holds the default set by init. Only
    // refused rows queue an answer, because only they raise a box. The press draws 0.25, which
    // gives challenge 50.
    random_.values = {0.25};
    if (stored < 0)
        dialogs_.answer(Answer::Ok);
    press(typed, state_.ServiceCode);
    if (stored < 0) {
        QCOMPARE(dialogs_.boxes().size(), 1);
        QCOMPARE(dialogs_.boxes().at(0).title, QStringLiteral("WJVANE"));
        QVERIFY(dialogs_.texts().at(0).contains(QLatin1String("0 to 31")));
        QCOMPARE(state_.ModuleConfig, 31);
        QCOMPARE(host_.stored, QList<int>{});
    } else {
        QCOMPARE(dialogs_.boxes().size(), 0);
        QCOMPARE(state_.ModuleConfig, stored);
        QCOMPARE(host_.stored, QList<int>{stored});
    }
    // Either way the challenge is used up.
    QCOMPARE(widget_->txt204c()->text(), QStringLiteral("50"));
    QVERIFY(host_.windowEnabled);
}

// Both are conversion failures: letters do not convert at all, and 40000 overflows. By contrast,
// 1000 in the rows above converts and is then refused by the 0 to 31 check.
void TestChangeVersion::conversionErrorsKeepTheChallenge_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("error");
    QTest::newRow("letters") << "abc" << int(errc::TypeMismatch);
    QTest::newRow("beyond an Integer") << "40000" << int(errc::Overflow);
}

// A conversion error goes to the error reporter rather than to a box, so no answer is queued.
// Challenge 37, ServiceCode and the configuration stay as they were, the window is left unlocked,
// and the same code then works for the corrected entry.
void TestChangeVersion::conversionErrorsKeepTheChallenge()
{
    QFETCH(QString, typed);
    QFETCH(int, error);
    random_.values = {0.185, 0.5};
    widget_->newChallenge();
    const QString code = state_.ServiceCode;
    press(typed, code);
    QCOMPARE(errors_.errors, QList<qint32>{error});
    QCOMPARE(widget_->txt204c()->text(), QStringLiteral("37"));
    QCOMPARE(state_.ServiceCode, code);
    QCOMPARE(state_.ModuleConfig, 31);
    QCOMPARE(host_.stored, QList<int>{});
    QVERIFY(host_.windowEnabled);
    QVERIFY(!host_.busy);
    // Still valid: the corrected entry goes through.
    press(QStringLiteral("7"), code);
    QCOMPARE(state_.ModuleConfig, 7);
}

// The code is right, but the empty configuration is refused with an untitled box. The press still
// draws challenge 37 from 0.185, and nothing is stored.
void TestChangeVersion::emptyConfigurationIsNotData()
{
    random_.values = {0.185, 0.5};
    dialogs_.answer(Answer::Ok);
    press(QString(), state_.ServiceCode);
    QCOMPARE(dialogs_.texts(), QStringList{QStringLiteral("no data to update")});
    QCOMPARE(dialogs_.boxes().at(0).title, QString());
    QCOMPARE(widget_->txt204c()->text(), QStringLiteral("37"));
    QCOMPARE(host_.stored, QList<int>{});
}

void TestChangeVersion::onlyModelOneOffersTheChange_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("offered");
    QTest::newRow("J Vane") << 1 << true;
    QTest::newRow("M Vane") << 2 << false;
    QTest::newRow("Kiv2") << 3 << false;
}

// isHidden is checked because the widget itself is never shown, so isVisible would be false for
// every control whatever the model.
void TestChangeVersion::onlyModelOneOffersTheChange()
{
    QFETCH(int, model);
    QFETCH(bool, offered);
    widget_->setDeviceModel(model);
    QCOMPARE(widget_->txt204a()->isHidden(), !offered);
    QCOMPARE(widget_->txt204b()->isHidden(), !offered);
    QCOMPARE(widget_->cmdChangeJvaneVer()->isHidden(), !offered);
    QVERIFY(!widget_->txt204c()->isHidden());
}

// The rows trace the draw as x × 200 rounded half to even, with 0 standing for 200. For example,
// 0.002 gives 0.4, which rounds to 0 and so becomes 200; 0.1875 gives 37.5, which rounds to 38;
// 0.0625 gives 12.5, which rounds to 12; and 0.999999 gives 199.9998, which rounds to 200.
void TestChangeVersion::challengeDrawnFromOneTo200_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("challenge");
    QTest::newRow("0 stands for 200") << 0.0 << 200;
    QTest::newRow("below half a step") << 0.002 << 200;
    QTest::newRow("1") << 0.005 << 1;
    QTest::newRow("12.5 to even") << 0.0625 << 12;
    QTest::newRow("37.5 to even") << 0.1875 << 38;
    QTest::newRow("62.5 to even") << 0.3125 << 62;
    QTest::newRow("199") << 0.995 << 199;
    QTest::newRow("top") << 0.999999 << 200;
}

void TestChangeVersion::challengeDrawnFromOneTo200()
{
    QFETCH(double, x);
    QFETCH(int, challenge);
    random_.values = {x};
    // Calls the static draw directly, with no widget, on a source holding only x.
    QCOMPARE(ChangeVersionCodes::drawChallenge(random_), challenge);
}

// Every answer from FirstChallenge to LastChallenge is eight digits, and at most one repeat is
// allowed among them. Challenges 0 and 201 give an empty answer.
void TestChangeVersion::answersDerivedFromTheConfiguredCode()
{
    QSet<QString> seen;
    const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    for (int c = ChangeVersionCodes::FirstChallenge; c <= ChangeVersionCodes::LastChallenge; ++c) {
        const QString a = codes_->answer(c);
        QVERIFY2(eightDigits.match(a).hasMatch(), qPrintable(a));
        seen += a;
    }
    QVERIFY(seen.size() >= 199);
    QCOMPARE(codes_->answer(0), QString());
    QCOMPARE(codes_->answer(201), QString());

    // Another site's code gives other answers.
    const ChangeVersionCodes other(QStringLiteral("12345678"));
    // Counts the challenges whose answer is the same under both codes; one coincidence is
    // tolerated.
    int same = 0;
    for (int c = 1; c <= 200; ++c)
        same += other.answer(c) == codes_->answer(c);
    QVERIFY(same <= 1);

    // LookupServiceCode writes the answer into its out argument for challenge 5 and leaves the
    // argument as it was for challenge 0.
    QString code = QStringLiteral("unchanged");
    codes_->LookupServiceCode(0, code);
    QCOMPARE(code, QStringLiteral("unchanged"));
    codes_->LookupServiceCode(5, code);
    QCOMPARE(code, codes_->answer(5));
}

QTEST_MAIN(TestChangeVersion)
#include "tst_shell_changeversion.moc"
