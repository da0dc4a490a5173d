// Nothing begins inside the panel's other work: an operator's click, a client's call, a status
// check that fell due and a held step button's repeat each wait until the work under way has
// ended, and then go in the gate's order, the operator first, the calls next, the check last.

#include "GateRig.h"
#include "../data/ClockedHolder.h"
#include "support/SettingFileRows.h"

#include "data/DataFolder.h"
#include "storage/pages/FilePage.h"
#include "storage/pages/ImportExportPage.h"
#include "ui/ButtonArray.h"

#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>

using namespace jvane;
using namespace jvane::test;

namespace {

// What falls due.
enum class X { Click, Call, Check, Step };
// The work under way meanwhile.
enum class Y { ShortWait, LongOperation, Box, DatabaseWait, RunningCall, StartupBox, Pause, RefusalPass };

using Phase = GateRig::Phase;

// A step of the left matte's "+".
bool isStep(const QString &line)
{
    return line.startsWith(QLatin1String("Do/{out.w="));
}

QPushButton *button(const GateRig &rig, const char *name)
{
    auto *b = rig.w->findChild<QPushButton *>(QLatin1String(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}

// A box as the platform shows it while the operator reads it: modal, over the window.
class StandingBox {
public:
    explicit StandingBox(QWidget *over) : box_(over)
    {
        box_.setModal(true);
        box_.show();
        QApplication::setActiveWindow(&box_);
    }
    ~StandingBox() { box_.hide(); }
    StandingBox(const StandingBox &) = delete;
    StandingBox &operator=(const StandingBox &) = delete;

private:
    QDialog box_;
};

// Where a left matte step leaves the picture's right edge: width plus left edge.
int matteSpan(const QString &step)
{
    const QRegularExpression numbers(QStringLiteral("out.w=(\\d+);out.xm=(\\d+);"));
    const QRegularExpressionMatch m = numbers.match(step);
    return m.hasMatch() ? m.captured(1).toInt() + m.captured(2).toInt() : -1;
}

// The Options page's import with the file "Studio" chosen: returns the button that imports it.
QPushButton *readyToImport(GateRig &rig)
{
    rig.w->state().ModuleConfig = 31;
    const QString importFile = rig.data.filePath(QStringLiteral("from elsewhere.db"));
    addSettingFile(importFile, QStringLiteral("Studio"));
    ImportExportPage *page = rig.w->importExportPage();
    rig.click(rig.w->cmdMain(2));
    rig.dialogs.chooseFile(importFile);
    rig.click(page->cmdDatabase()[0]);
    rig.click(page->cmdSelPreset()[1]);
    return page->cmdSelPreset()[2];
}

// Runs `sql` on the database at `path`, as another program would.
bool execOn(const QString &path, const QString &sql)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("poke"));
        db.setDatabaseName(path);
        done = db.open() && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("poke"));
    return done;
}

// One-shot work on the virtual clock `seconds` from now.
void after(GateRig &rig, double seconds, std::function<void()> work)
{
    ClockTimer *timer = rig.clock.createTimer(&rig.lateAnswers);
    timer->setInterval(int(seconds * 1000));
    QObject::connect(timer, &ClockTimer::timeout, timer, [timer, work = std::move(work)] {
        timer->stop();
        work();
    });
    timer->start();
}

// The operator holds the Mattes page's left "+" down.
void holdStep(GateRig &rig)
{
    rig.click(rig.w->cmdMain(14));
    platform::press(rig.w->windowHandle(), rig.at(button(rig, "MatL_3")));
    platform::deliver();
    rig.clock.advance(0.5);
}

// Makes X fall due (the click goes where `clickAt` says as it is made), then runs `then`.
void fallDue(GateRig &rig, X x, const std::function<QPoint()> &clickAt, const std::function<void()> &then = {})
{
    switch (x) {
    case X::Click:
        // A client's call came first; the operator's click still goes before it.
        rig.recallByNetwork();
        rig.clickQueued(clickAt());
        break;
    case X::Call:
        rig.recallByNetwork();
        break;
    case X::Check:
        // Timer7 falls due within four seconds; a call that comes after it still goes first.
        after(rig, 5.0, [&rig, then] {
            rig.recallByNetwork(GateRig::Other);
            if (then)
                then();
        });
        return;
    case X::Step:
        break;
    }
    if (then)
        then();
}

// The operator holds the left "+" while a client's recall brings Y. (Each step's exchange
// starts Timer7 afresh, so no status check comes while the hold steps.)
void stepDuringARecall(GateRig &rig, Y y)
{
    holdStep(rig);
    JVaneNetwork &service = rig.w->network()->service();
    const int answered = service.callsAnswered();
    rig.endsWhen = [&rig, &service, answered] {
        return service.callsAnswered() > answered && rig.dialogs.pendingAnswers() == 0;
    };
    std::optional<ClockedHolder> holder;
    QString name = GateRig::Recalled;
    switch (y) {
    case Y::LongOperation:
        // The file's left matte: 1276 wide from 1 on 720p.
        name = QStringLiteral("Window");
        break;
    case Y::Box:
        // No file of that name: the recall says so in a box the operator leaves 3 s.
        name = QStringLiteral("Nowhere");
        rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.dialogs.whileNextBox([&rig] { rig.clock.advance(3.0); });
        break;
    case Y::DatabaseWait:
        holder.emplace(rig.clock, Hold::Exclusive, 3.0);
        break;
    case Y::RunningCall:
        // The file's standards are answered 2 s late.
        rig.late += {[](const QString &l) { return l == QLatin1String("in.format?"); }, 2.0};
        break;
    default:
        break;
    }
    rig.begun = true;
    rig.recallByNetwork(name);
    rig.clock.advance(4.0);
}

// Y, with X falling due inside it; returns once Y has run (or is left to the clock).
void runY(GateRig &rig, X x, Y y)
{
    const auto begins = [&rig] { rig.begun = true; };
    const auto ends = [&rig] { rig.ended = true; };
    const auto endsWithClickOf = [&rig](QPushButton *b) {
        QObject::connect(b, &QPushButton::clicked, &rig.lateAnswers, [&rig] { rig.ended = true; });
        QObject::connect(b, &QPushButton::pressed, &rig.lateAnswers, [&rig] { rig.begun = true; });
    };
    const auto pageButton = [&rig] { return rig.at(rig.w->cmdMain(11)); };
    const auto localControl = [&rig] { return rig.at(button(rig, "cmdControl_0")); };
    if (x == X::Step && y != Y::ShortWait) {
        stepDuringARecall(rig, y);
        return;
    }
    switch (y) {
    case Y::ShortWait:
        if (x == X::Step) {
            // The press's own step waits for the converter.
            rig.late += {isStep, 1.0, {}, begins, ends};
            rig.click(rig.w->cmdMain(14));
            platform::press(rig.w->windowHandle(), rig.at(button(rig, "MatL_3")));
            platform::deliver();
            return;
        }
        // Bump, answered 2 s late.
        rig.click(rig.w->cmdMain(12));
        rig.late += {[](const QString &l) { return l == QLatin1String("bump!"); }, 2.0,
                     [=, &rig] { fallDue(rig, x, pageButton); }};
        endsWithClickOf(button(rig, "cmdBump"));
        rig.click(button(rig, "cmdBump"));
        return;
    case Y::LongOperation: {
        if (x == X::Check) {
            // An import writes its rows once another program lets the database go.
            QPushButton *import = readyToImport(rig);
            endsWithClickOf(import);
            const ClockedHolder holder(rig.clock, Hold::Writing, 6.0);
            fallDue(rig, x, pageButton);
            rig.click(import);
            return;
        }
        // Initialize: its standards' answer comes 2 s late.
        rig.click(rig.w->cmdMain(3));
        rig.w->vsTabTools()->setCurrentIndex(0);
        rig.late += {[](const QString &l) { return l == QLatin1String("in.format?"); }, 2.0,
                     [=, &rig] { fallDue(rig, x, pageButton); }};
        endsWithClickOf(button(rig, "cmdInitialize"));
        rig.click(button(rig, "cmdInitialize"));
        return;
    }
    case Y::Box:
        // The Version box, left 6 s.
        rig.click(rig.w->cmdMain(6));
        rig.click(button(rig, "cmdTechSupport"));
        rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.dialogs.whileNextBox([=, &rig] {
            const StandingBox box(rig.w.get());
            fallDue(rig, x, pageButton);
            rig.clock.advance(6.0);
        });
        endsWithClickOf(button(rig, "cmdVersion"));
        rig.click(button(rig, "cmdVersion"));
        return;
    case Y::DatabaseWait: {
        // Save, while another program holds the database 6 s.
        rig.click(rig.w->cmdMain(1));
        rig.w->filePage()->cmdFile(1)->click();
        QTest::keyClicks(rig.w->findChild<QLineEdit *>(QStringLiteral("txt202a")), QStringLiteral("Studio"));
        endsWithClickOf(button(rig, "cmdSave"));
        const ClockedHolder holder(rig.clock, Hold::Exclusive, 6.0);
        after(rig, 0.5, [=, &rig] { fallDue(rig, x, pageButton); });
        rig.click(button(rig, "cmdSave"));
        return;
    }
    case Y::RunningCall: {
        JVaneNetwork &service = rig.w->network()->service();
        const int answered = service.callsAnswered();
        rig.endsWhen = [&service, answered] { return service.callsAnswered() > answered; };
        rig.begun = true;
        if (x == X::Check) {
            // A client's recall waits for the database, held 6 s.
            const ClockedHolder holder(rig.clock, Hold::Exclusive, 6.0);
            fallDue(rig, x, pageButton);
            rig.recallByNetwork();
            rig.clock.advance(7.0);
            return;
        }
        // The client takes the panel; the converter answers its status 3 s late.
        QVERIFY(replyValue(rig.client->callAndWait(QStringLiteral("AddNwClientReference"),
                                                   {QVariant::fromValue(rig.client->path())}))
                    .toBool());
        rig.late += {[](const QString &l) { return l == QLatin1String("in.status?"); }, 3.0,
                     [=, &rig] { fallDue(rig, x, localControl); }};
        rig.call(QStringLiteral("GetDatafromJVane"));
        return;
    }
    case Y::Pause:
        // The client answers the first delivery of the list busy.
        QVERIFY(replyValue(rig.client->callAndWait(QStringLiteral("AddNwClientReference"),
                                                   {QVariant::fromValue(rig.client->path())}))
                    .toBool());
        rig.client->answerBusy(1);
        rig.w->showCommSetup();
        rig.random.onNext = [=, &rig] { fallDue(rig, x, localControl); };
        endsWithClickOf(button(rig, "cmdControl_2"));
        rig.click(button(rig, "cmdControl_2"));
        return;
    case Y::RefusalPass: {
        // The File page, whose list waits 6 s for the database; behind the click, one in the
        // page area where the Framing page's Bump stood, and X.
        rig.click(rig.w->cmdMain(12));
        const QPoint pageArea = rig.at(button(rig, "cmdBump"));
        QPushButton *files = rig.w->cmdMain(1);
        QObject::connect(files, &QPushButton::pressed, &rig.lateAnswers, begins);
        QObject::connect(files, &QPushButton::clicked, &rig.lateAnswers, [&rig, x] {
            // The page switch's handler has returned: its pass over the kept input begins.
            rig.ended = x == X::Click;
            rig.passBegins = true;
        });
        if (x != X::Click)
            rig.endsWhen = [&rig] { return rig.passTookInput; };
        const ClockedHolder holder(rig.clock, Hold::Exclusive, 6.0);
        after(rig, 0.5, [=, &rig] {
            const auto keptClick = [&rig, pageArea] { rig.clickQueued(pageArea); };
            if (x == X::Click)
                fallDue(rig, x, [&rig, keptClick, pageButton] {
                    keptClick();
                    return pageButton();
                });
            else
                fallDue(rig, x, pageButton, keptClick);
        });
        rig.click(files);
        return;
    }
    case Y::StartupBox:
        break;
    }
}

// The start-up box: the row of a status check that falls due while it stands.
void startupBox(GateRig &rig)
{
    // An earlier run stored a pan the picture cannot take: the start-up push says so in a box,
    // which the operator leaves 10 s.
    {
        const auto earlier = rig.loadedWindow();
    }
    QVERIFY(execOn(databasePath(), QStringLiteral("UPDATE INITIAL SET Pani = 5000 WHERE ID = 1")));
    rig.seen.clear();
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.dialogs.whileNextBox([&rig] {
        rig.note(QStringLiteral("#box shows"));
        rig.clock.advance(10.0);
        rig.note(QStringLiteral("#box answered"));
    });
    ShellServices services = rig.services();
    services.random = &rig.random;
    rig.begun = true;
    rig.w = std::make_unique<frmJVaneLux>(services, PanelRig::startupState());
    rig.w->Form_Load();
    rig.ended = true;
    rig.w->show();
    rig.clock.advance(2.0);
    const QString record = rig.record();

    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(rig.dialogs.boxes().constFirst().text.contains(QLatin1String("Pani 5000")));
    // Nothing went out while the box stood; then the start-up push went on, and only after it
    // the check that fell due meanwhile, at once.
    const qsizetype shows = rig.indexOf(QStringLiteral("#box shows"));
    const qsizetype answered = rig.indexOf(QStringLiteral("#box answered"));
    QVERIFY2(shows >= 0 && answered == shows + 1, qPrintable(record));
    QVERIFY2(rig.indexOf(QStringLiteral("out.genlock=0;"), answered) > answered, qPrintable(record));
    qsizetype first = -1;
    for (qsizetype i = 0; i < rig.seen.size(); ++i) {
        if (rig.seen.at(i).what != QLatin1String("in.status?"))
            continue;
        QVERIFY2(rig.seen.at(i).phase == Phase::After, qPrintable(record));
        if (first < 0)
            first = i;
    }
    QVERIFY2(first > 0 && rig.seen.at(first).at - rig.seen.at(first - 1).at < 1.0, qPrintable(record));
}

} // namespace

Q_DECLARE_METATYPE(X)
Q_DECLARE_METATYPE(Y)

class TestGate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        useFusion();
        QVERIFY(bus_.start());
    }
    void nothingBeginsInsideOtherWork_data();
    void nothingBeginsInsideOtherWork();
    void aCheckBoxLeavesAStoreToGoOn();

private:
    PrivateSessionBus bus_;
    int rows_ = 0;
};

void TestGate::nothingBeginsInsideOtherWork_data()
{
    QTest::addColumn<X>("x");
    QTest::addColumn<Y>("y");
    QTest::addColumn<bool>("clickActs");
    const std::pair<X, const char *> xs[] = {{X::Click, "an operator click"},
                                             {X::Call, "a network call"},
                                             {X::Check, "a status check"},
                                             {X::Step, "a repeat step"}};
    const std::pair<Y, const char *> ys[] = {{Y::ShortWait, "a short handler's wait"},
                                             {Y::LongOperation, "a long operation"},
                                             {Y::Box, "a box"},
                                             {Y::DatabaseWait, "a database wait"},
                                             {Y::RunningCall, "a running network call"},
                                             {Y::StartupBox, "the start-up box"},
                                             {Y::Pause, "the Network Control pause"},
                                             {Y::RefusalPass, "the refusal pass"}};
    // What cannot come about: the line stops Timer7 for every exchange and the Network Control
    // switch stops it before its pause, so no check falls due in either; before the start-up
    // push has ended the window is not shown and no client can reach the panel; a held step
    // button leaves no hand for Network Control, and neither the pause nor the refusal pass
    // lets time pass for a repeat tick.
    const auto produced = [](X x, Y y) {
        if (y == Y::StartupBox)
            return x == X::Check;
        if (x == X::Check)
            return y != Y::ShortWait && y != Y::Pause;
        if (x == X::Step)
            return y != Y::Pause && y != Y::RefusalPass;
        return true;
    };
    for (const auto &[y, yName] : ys) {
        for (const auto &[x, xName] : xs) {
            if (!produced(x, y))
                continue;
            // Long operations refuse what comes meanwhile; a standing box keeps the window.
            const bool acts = !(y == Y::LongOperation || y == Y::Box);
            QTest::addRow("%s during %s", xName, yName) << x << y << acts;
        }
    }
}

void TestGate::nothingBeginsInsideOtherWork()
{
    QFETCH(X, x);
    QFETCH(Y, y);
    QFETCH(bool, clickActs);
    GateRig rig;
    if (y == Y::StartupBox) {
        startupBox(rig);
        return;
    }
    rig.open(bus_, QStringLiteral("gate%1").arg(++rows_));
    addSettingFile(databasePath(), GateRig::Recalled);
    addSettingFile(databasePath(), GateRig::Other);
    addSettingFile(databasePath(), QStringLiteral("Window"));
    QVERIFY(execOn(databasePath(),
                   QStringLiteral("UPDATE saved SET Input_Format = 3, Output_Format = 1 WHERE Name = 'Beta'")));
    QVERIFY(execOn(databasePath(),
                   QStringLiteral("UPDATE saved SET Mat_OnOff = 1, Mat_xo = 1, Mat_wo = 1276 WHERE Name = 'Window'")));
    runY(rig, x, y);
    if (QTest::currentTestFailed())
        return;
    rig.clock.advance(8.0);
    if (x == X::Step) {
        platform::release(rig.w->windowHandle(), rig.at(button(rig, "MatL_3")));
        platform::deliver();
    }
    QVERIFY(QTest::qWaitFor([&] { return rig.callsAnswered(); }, 10000));
    const QString record = rig.record();
    QVERIFY2(rig.begun && rig.phase() == Phase::After, qPrintable(record));
    // The pause came about: the client turned the first delivery down, and the panel drew
    // the pause's length.
    if (y == Y::Pause)
        QVERIFY2(rig.client->acceptCalls == 2 && !rig.random.onNext, qPrintable(record));
    const auto phaseOf = [&rig](qsizetype i) { return i < 0 ? Phase::Before : rig.seen.at(i).phase; };

    switch (x) {
    case X::Click: {
        const qsizetype click = rig.indexOf(y == Y::RunningCall || y == Y::Pause ? QStringLiteral("#press cmdControl_0")
                                                                                 : QStringLiteral("#press cmdMain_11"));
        const qsizetype call = rig.indexOf(QStringLiteral("#call ") + GateRig::Recalled);
        QVERIFY2(call >= 0 && phaseOf(call) == Phase::After, qPrintable(record));
        if (!clickActs) {
            QVERIFY2(click < 0, qPrintable(record));
            break;
        }
        QVERIFY2(click >= 0 && phaseOf(click) == Phase::After && click < call, qPrintable(record));
        if (y == Y::RefusalPass)
            QVERIFY2(rig.indexOf(QStringLiteral("#press cmdBump")) < 0, qPrintable(record));
        if (y == Y::RunningCall || y == Y::Pause) {
            // Local Control acted once the client's switch was whole: the client had its list,
            // then heard of Local Control, and the panel stands in it.
            const QString list =
                y == Y::Pause ? rig.client->accepted.value(0) : replyValue(rig.calls.front()->reply()).toString();
            QVERIFY2(list.startsWith(GateRig::Recalled) && rig.client->stateChanges > 0, qPrintable(record));
            QCOMPARE(rig.w->state().ControlMode, 0);
        }
        break;
    }
    case X::Call: {
        const qsizetype call = rig.indexOf(QStringLiteral("#call ") + GateRig::Recalled);
        QVERIFY2(call >= 0 && phaseOf(call) == Phase::After, qPrintable(record));
        break;
    }
    case X::Check: {
        qsizetype first = -1;
        for (qsizetype i = 0; i < rig.seen.size(); ++i) {
            if (rig.seen.at(i).what != QLatin1String("in.status?"))
                continue;
            QVERIFY2(phaseOf(i) != Phase::During, qPrintable(record));
            if (first < 0 && phaseOf(i) == Phase::After)
                first = i;
        }
        // The call that came after the check fell due went first; the check came at once
        // after it, not at a tick of its own four seconds later.
        const qsizetype call = rig.indexOf(QStringLiteral("#call ") + GateRig::Other);
        QVERIFY2(call >= 0 && phaseOf(call) == Phase::After && call < first, qPrintable(record));
        QVERIFY2(rig.seen.at(first).at - rig.seen.at(first - 1).at < 1.0, qPrintable(record));
        break;
    }
    case X::Step: {
        const auto steps = rig.matching(isStep);
        // A recall of a file reached the wire whole, and the hold stepped on from the file's
        // left matte (1276 from 1, or the whole 1280), as it had stepped from the 720 lines'.
        const bool recallsAFile = y == Y::LongOperation || y == Y::DatabaseWait || y == Y::RunningCall;
        const int fileSpan = y == Y::LongOperation ? 1277 : 1280;
        if (recallsAFile) {
            const auto blocks =
                rig.matching([](const QString &l) { return l.startsWith(QLatin1String("Do/{in.aspect=")); });
            const QString matte = y == Y::LongOperation ? QStringLiteral(";out.w=1276;out.xm=1;")
                                                        : QStringLiteral(";out.w=1280;out.xm=0;");
            QVERIFY2(blocks.size() == 1 && blocks.first().what.contains(matte), qPrintable(blocks.value(0).what));
        }
        for (const GateRig::Seen &s : steps)
            QVERIFY2(matteSpan(s.what) == (s.phase == Phase::After && recallsAFile ? fileSpan : 720),
                     qPrintable(record));
        const auto count = [&steps](Phase p) {
            return std::count_if(steps.begin(), steps.end(), [p](const GateRig::Seen &s) { return s.phase == p; });
        };
        // None inside Y (but the press's own, whose wait Y is), and the hold steps on after it.
        QVERIFY2(count(Phase::During) == (y == Y::ShortWait ? 1 : 0), qPrintable(record));
        QVERIFY2(count(Phase::After) > 0, qPrintable(record));
        break;
    }
    }
}

// The converter reports the sync lost at a check that falls due while an import waits for the
// database: the import writes its rows as soon as the database is free, and the check's box
// comes after it, however long the operator leaves the box.
void TestGate::aCheckBoxLeavesAStoreToGoOn()
{
    GateRig rig;
    rig.open(bus_, QStringLiteral("gate%1").arg(++rows_));
    QPushButton *import = readyToImport(rig);
    rig.converter.setValue(QStringLiteral("in.status"), QStringLiteral("0"));
    const auto imported = [] {
        QSqlQuery q(ClockedHolder::database());
        return q.exec(QStringLiteral("SELECT count(*) FROM saved WHERE Name = 'Studio'")) && q.next()
               && q.value(0).toInt() == 1;
    };
    // When the other program first sees the rows, and whether they were there as the box came.
    double writtenAt = -1;
    bool writtenBeforeTheBox = false;
    rig.dialogs.answer(Dialogs::Answer::Cancel);
    rig.dialogs.whileNextBox([&] {
        writtenBeforeTheBox = imported();
        rig.converter.setValue(QStringLiteral("in.status"), QStringLiteral("2"));
        rig.clock.advance(25.0);
    });
    const double start = rig.clock.now();
    {
        const ClockedHolder holder(rig.clock, Hold::Writing, 6.0);
        std::unique_ptr<ClockTimer> look(rig.clock.createTimer(nullptr));
        look->setInterval(100);
        QObject::connect(look.get(), &ClockTimer::timeout, look.get(), [&] {
            if (writtenAt < 0 && imported())
                writtenAt = rig.clock.now() - start;
        });
        look->start();
        rig.click(import);
        rig.clock.advance(30.0);
    }
    QCOMPARE(rig.dialogs.texts().size(), 1);
    QVERIFY(rig.dialogs.texts().constFirst().startsWith(QLatin1String("Message: Sync loss check input Video")));
    QVERIFY(writtenBeforeTheBox);
    QVERIFY2(writtenAt >= 6.0 && writtenAt < 6.5, qPrintable(QString::number(writtenAt)));
}

QTEST_MAIN(TestGate)
#include "tst_shell_gate.moc"
