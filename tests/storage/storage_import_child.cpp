// Imports every setting file of an exchange file into the program's database of JVANE_DATA_DIR
// on a virtual clock, each row taking the given time, and kills itself (as the panel killed
// would die) once the given number of rows has been stored. Run by the import test.

#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "data/ErrorLog.h"
#include "data/SharedConnection.h"
#include "storage/ExchangeDatabase.h"
#include "storage/ImportRun.h"
#include "support/VirtualClock.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace jvane;

namespace {

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(3);
}

// A clean import shows no box: one here is a failure of the run.
class NoBoxes : public Dialogs, public ErrorReporter {
public:
    using Dialogs::message;
    Answer message(const Box &box) override { fail(QStringLiteral("box: ") + box.text); }
    QString openFile(const FileRequest &) override { fail(QStringLiteral("file dialog")); }
    QString saveFile(const FileRequest &) override { fail(QStringLiteral("file dialog")); }
    std::optional<QString> password(const Box &box, int) override { fail(QStringLiteral("password: ") + box.text); }
    void HandleError(const AppError &e) override { fail(QStringLiteral("error: ") + e.description()); }
};

[[noreturn]] void killed()
{
#ifdef Q_OS_UNIX
    ::kill(::getpid(), SIGKILL);
#endif
    std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: storage_import_child <import file> <rows before the stop> <seconds a row>\n");
        return 2;
    }
    const QString importFile = QString::fromLocal8Bit(argv[1]);
    const int stopAfter = QString::fromLocal8Bit(argv[2]).toInt();
    const double secondsARow = QString::fromLocal8Bit(argv[3]).toDouble();

    NoBoxes boxes;
    ErrorLog log;
    SharedConnection connection(log);
    DataConnection own(connection);
    PanelState state;
    state.ExeName = QStringLiteral("WJVane");
    state.DeviceModel = 1;
    state.ModuleConfig = 31;
    test::VirtualClock clock;
    ExchangeDatabase exchange(log, boxes);
    if (!exchange.OpenExchangeConnection(ExchangeDatabase::ImportMode, importFile))
        return 3;
    const QList<FileEntry> chosen = exchange.listSettingFiles();

    ImportRun run(state, boxes, boxes, own, exchange, clock);
    int stored = 0;
    run.setRowStored([&](const QString &) {
        clock.elapse(secondsARow);
        if (++stored == stopAfter)
            killed();
    });
    run.ImportPresets(importFile, chosen);
    return 0;
}
