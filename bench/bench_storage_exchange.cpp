// Export and import of 1,000 and of 10,000 setting files, each run timed from Finish to its end:
// the export into the exchange file beside the databases and the copy to the chosen path; the
// import into an empty table saved, again over the same names answering every clash with OK, and
// of files protected by a password kept as typed (as older databases hold them), which comes in
// as it stands. Targets: every run of 10,000 under 2 s, and the import of 10,000 into an empty
// table under 15 times that of 1,000 (a cost that grows with the square of the count fails it).
// Runs on fresh data folders on the disk of the temporary folder.

#include "common/Clock.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "data/ErrorLog.h"
#include "data/SharedConnection.h"
#include "storage/ExchangeDatabase.h"
#include "storage/ExportRun.h"
#include "storage/ImportRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

using namespace jvane;
using namespace jvane::test;

namespace {

class PrintedErrors : public ErrorReporter {
public:
    void HandleError(const AppError &e) override
    {
        QTextStream(stderr) << "error: " << e.description() << '\n';
    }
};

// `files` setting files; with a password, each protected by it as typed.
void fillOwn(const QString &path, int files, const QVariant &password = QVariant())
{
    const QString name = QStringLiteral("bench-fill");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO saved (Name, password_protect, Password, Input_Format, Output_Format, "
                                 "Genlock, Zoom_x, Zoom_y, Zoom_Val, Input_Aspect, Output_Aspect, Mat_wo, Mat_ho) "
                                 "VALUES (?, ?, ?, 2, 0, 1, 1.25, 1.25, 100, 1.333, 1.777, 720, 576)"));
        for (int i = 0; i < files; ++i) {
            q.addBindValue(QStringLiteral("Setting file %1").arg(i, 5, 10, QLatin1Char('0')));
            q.addBindValue(password.isNull() ? 0 : 1);
            q.addBindValue(password);
            q.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

struct Panel {
    explicit Panel(const QString &folder)
        : dir(), log(), connection(log, folder + QStringLiteral("/Preset3.db")),
          exchange(log, errors, folder + QStringLiteral("/Preset3_EXIM.db"))
    {
        state.ExeName = QStringLiteral("WJVane");
        state.DeviceModel = 1;
        state.ModuleConfig = 31;
        connection.EstablishConnection();
    }
    ~Panel() { connection.TerminateConnection(); }

    TempDataDir dir;
    ScriptedDialogs dialogs;
    PrintedErrors errors;
    ErrorLog log;
    SharedConnection connection;
    DataConnection own{connection};
    PanelState state;
    ExchangeDatabase exchange;
    RealClock clock;
};

double exportAll(const QString &folder, const QString &target, int files, const QVariant &password = QVariant())
{
    Panel p(folder);
    fillOwn(folder + QStringLiteral("/Preset3.db"), files, password);
    QList<FileEntry> chosen;
    Recordset rows = p.own.GetRecordset(QStringLiteral("SELECT rowid AS k, Name FROM saved ORDER BY rowid"));
    for (; !rows.isEOF(); rows.MoveNext())
        chosen += FileEntry{rows.value(QStringLiteral("Name")).toString(), rows.value(QStringLiteral("k")).toLongLong()};
    ExportRun run(p.state, p.dialogs, p.errors, p.own, p.exchange, p.clock);
    p.dialogs.chooseFile(target);
    QElapsedTimer t;
    t.start();
    run.run(chosen);
    return double(t.nsecsElapsed()) / 1e6;
}

double importAll(const QString &folder, const QString &source, bool clashes, int files)
{
    Panel p(folder);
    p.exchange.OpenExchangeConnection(ExchangeDatabase::ImportMode, source);
    const QList<FileEntry> chosen = p.exchange.listSettingFiles();
    ImportRun run(p.state, p.dialogs, p.errors, p.own, p.exchange, p.clock);
    if (clashes)
        for (int i = 0; i < files; ++i)
            p.dialogs.answer(Dialogs::Answer::Ok);
    QElapsedTimer t;
    t.start();
    run.ImportPresets(source, chosen);
    return double(t.nsecsElapsed()) / 1e6;
}

struct Figures {
    double exported = 0;
    double imported = 0;
    double overwritten = 0;
    double plainPasswords = 0;
};

Figures measure(const TempDataDir &root, int files)
{
    const QString tag = QString::number(files);
    const QString from = root.filePath(QStringLiteral("from-") + tag);
    const QString to = root.filePath(QStringLiteral("to-") + tag);
    QDir().mkpath(from);
    QDir().mkpath(to);
    const QString carried = root.filePath(QStringLiteral("carry-%1.db").arg(tag));

    Figures f;
    f.exported = exportAll(from, carried, files);
    f.imported = importAll(to, carried, false, files);
    f.overwritten = importAll(to, carried, true, files);

    const QString plainFrom = root.filePath(QStringLiteral("plain-from-") + tag);
    const QString plainTo = root.filePath(QStringLiteral("plain-to-") + tag);
    QDir().mkpath(plainFrom);
    QDir().mkpath(plainTo);
    const QString plainCarried = root.filePath(QStringLiteral("plain-carry-%1.db").arg(tag));
    exportAll(plainFrom, plainCarried, files, QStringLiteral("pw"));
    f.plainPasswords = importAll(plainTo, plainCarried, false, files);

    QTextStream(stdout) << "export of " << files << " setting files: " << f.exported << " ms\n"
                        << "import of " << files << " into an empty table: " << f.imported << " ms\n"
                        << "import of " << files << " over the same names (OK): " << f.overwritten << " ms\n"
                        << "import of " << files << " holding the plain password \"pw\": " << f.plainPasswords
                        << " ms\n";
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempDataDir root;
    // Other counts may be given (the smaller first), e.g. to look at one size under a profiler.
    const int smallCount = argc > 2 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int largeCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    const Figures small = measure(root, smallCount);
    const Figures large = measure(root, largeCount);
    const double ratio = large.imported / small.imported;
    QTextStream(stdout) << "import of " << largeCount << " against " << smallCount
                        << " into an empty table: " << ratio << " times\n"
                        << "targets: each run of 10000 under 2000 ms, that ratio under 15\n";
    const bool met = large.exported < 2000 && large.imported < 2000 && large.overwritten < 2000
                     && large.plainPasswords < 2000 && ratio < 15;
    return met ? 0 : 1;
}
