// Export and import of 1,000 setting files, each run timed from Finish to its end: the export
// into the exchange file beside the databases and the copy to the chosen path; the import into an
// empty table saved, and again over the same 1,000 names answering every clash with OK.
// Target: each under 2 s. Runs on a fresh data folder on the disk of the temporary folder.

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

constexpr int kFiles = 1000;

class PrintedErrors : public ErrorReporter {
public:
    void HandleError(const AppError &e) override
    {
        QTextStream(stderr) << "error: " << e.description() << '\n';
    }
};

void fillOwn(const QString &path)
{
    const QString name = QStringLiteral("bench-fill");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO saved (Name, password_protect, Input_Format, Output_Format, Genlock, "
                                 "Zoom_x, Zoom_y, Zoom_Val, Input_Aspect, Output_Aspect, Mat_wo, Mat_ho) "
                                 "VALUES (?, 0, 2, 0, 1, 1.25, 1.25, 100, 1.333, 1.777, 720, 576)"));
        for (int i = 0; i < kFiles; ++i) {
            q.addBindValue(QStringLiteral("Setting file %1").arg(i, 4, 10, QLatin1Char('0')));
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
};

double exportAll(const QString &folder, const QString &target)
{
    Panel p(folder);
    fillOwn(folder + QStringLiteral("/Preset3.db"));
    QList<FileEntry> chosen;
    Recordset rows = p.own.GetRecordset(QStringLiteral("SELECT rowid AS k, Name FROM saved ORDER BY rowid"));
    for (; !rows.isEOF(); rows.MoveNext())
        chosen += FileEntry{rows.value(QStringLiteral("Name")).toString(), rows.value(QStringLiteral("k")).toLongLong()};
    ExportRun run(p.state, p.dialogs, p.errors, p.own, p.exchange);
    p.dialogs.chooseFile(target);
    QElapsedTimer t;
    t.start();
    run.run(chosen);
    return double(t.nsecsElapsed()) / 1e6;
}

double importAll(const QString &folder, const QString &source, bool clashes)
{
    Panel p(folder);
    p.exchange.OpenExchangeConnection(ExchangeDatabase::ImportMode, source);
    const QList<FileEntry> chosen = p.exchange.listSettingFiles();
    ImportRun run(p.state, p.dialogs, p.errors, p.own, p.exchange);
    if (clashes)
        for (int i = 0; i < kFiles; ++i)
            p.dialogs.answer(Dialogs::Answer::Ok);
    QElapsedTimer t;
    t.start();
    run.ImportPresets(source, chosen);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempDataDir root;
    const QString from = root.filePath(QStringLiteral("from"));
    const QString to = root.filePath(QStringLiteral("to"));
    QDir().mkpath(from);
    QDir().mkpath(to);
    const QString carried = root.filePath(QStringLiteral("carry.db"));

    QTextStream out(stdout);
    const double exported = exportAll(from, carried);
    const double imported = importAll(to, carried, false);
    const double overwritten = importAll(to, carried, true);
    out << "export of " << kFiles << " setting files:            " << exported << " ms\n"
        << "import of " << kFiles << " into an empty table:      " << imported << " ms\n"
        << "import of " << kFiles << " over the same names (OK): " << overwritten << " ms\n"
        << "target: each under 2000 ms\n";
    return exported < 2000 && imported < 2000 && overwritten < 2000 ? 0 : 1;
}
