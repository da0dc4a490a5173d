// The operator's library of setting files at 10,000 files in table saved: the Open panel's
// listing (query, filter, fill; also with its list widget on screen), a recall without the push's own waits, and a save (the row
// written in its transaction, and the whole click with the Save list listed again).
// Targets: listing under 100 ms, recall under 20 ms, save under 20 ms.

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/WindowBusy.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "link/ConverterLine.h"
#include "link/NetworkHost.h"
#include "link/PanelContext.h"
#include "storage/SettingFiles.h"
#include "storage/pages/FilePanelViews.h"
#include "support/TempDataDir.h"

#include <QApplication>
#include <QListWidget>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace jvane;

namespace {

constexpr int kFiles = 10000;
constexpr int kRuns = 21;

struct Quiet : Dialogs, ErrorReporter, ConverterLine, PageSwitch {
    using Dialogs::message;
    Answer message(const Box &) override { return Answer::Ok; }
    QString openFile(const FileRequest &) override { return QString(); }
    QString saveFile(const FileRequest &) override { return QString(); }
    std::optional<QString> password(const Box &, int) override { return std::nullopt; }
    void HandleError(const AppError &e) override { qFatal("error: %s", qPrintable(e.description())); }
    ExchangeResult exchange(const QString &command, double, int, int) override
    {
        qFatal("sent: %s", qPrintable(command));
    }
    void cmdMain_Click(int) override {}
    WindowBusy busy;
    RealClock clock;
};

double median(const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTextStream out(stdout);
    test::TempDataDir dir;
    ErrorLog log;
    SharedConnection connection(log);
    DataConnection data(connection);
    connection.EstablishConnection();
    {
        // Files of every class pair, half of them protected, names in no order.
        QSqlDatabase db = connection.database();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO saved (Name, Input_Format, Output_Format, password_protect, Pano, "
                                 "Zoom_x, Add_19) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        const int formats[] = {0, 2, 10, 12, 15, 20};
        for (int i = 0; i < kFiles; ++i) {
            q.addBindValue(QStringLiteral("File %1").arg((i * 7919) % kFiles, 5, 10, QLatin1Char('0')));
            q.addBindValue(formats[i % 6]);
            q.addBindValue(formats[(i / 6) % 5]);
            q.addBindValue(i % 2);
            q.addBindValue(double(i));
            q.addBindValue(1.5);
            q.addBindValue(i % 1400);
            q.exec();
        }
        db.commit();
    }

    Quiet quiet;
    PanelState state;
    state.ExeName = QStringLiteral("WJVane");
    state.ModuleConfig = 31;
    PanelContext context{state, quiet.clock, quiet, quiet, quiet.busy, quiet, quiet};
    SettingFiles files(context, data, [] {}, [](const QString &) {});

    const double listing = median([&] { files.cmdFile_Click(0); });
    const int listed = int(files.openPanel().entries().size());
    // The same with the Open panel's list on screen.
    QWidget panel;
    OpenPanelView view(files.openPanel(), quiet, &panel);
    panel.show();
    const double listingShown = median([&] { files.cmdFile_Click(0); });
    const int shown = view.List201()->count();
    int next = 0;
    const double recall = median([&] { files.recallSettingFile(files.openPanel().entries().at(next++ * 397).name); });
    const double recallChosen = median([&] {
        files.openPanel().List201_Click(next++ * 331);
        files.cmdRecall_Click();
    });

    // The save itself (the name's rows read, the row written in its transaction), on a panel
    // that does not list itself again afterwards.
    SavePanel alone(state, data, quiet, quiet, quiet.busy, [](const QString &) {}, [] {});
    const double saveNew = median([&] {
        alone.txt202a_Change(QStringLiteral("Alone %1").arg(next++));
        alone.cmdSave_Click();
    });
    const double saveOver = median([&] {
        alone.txt202a_Change(QString());
        alone.txt202a_Change(QStringLiteral("File 00004"));  // unprotected: "Name exists!" OK
        alone.cmdSave_Click();
    });

    // The whole click: the Save list is listed again after the write.
    files.cmdFile_Click(1);
    SavePanel &save = files.savePanel();
    const double saveClick = median([&] {
        save.txt202a_Change(QStringLiteral("New %1").arg(next++));
        save.cmdSave_Click();
    });
    files.cmdFile_Click(1);
    const double overwrite = median([&] {
        save.txt202a_Change(QStringLiteral("File 00002"));  // unprotected: "Name exists!" OK
        save.cmdSave_Click();
    });
    const double relist = median([&] { files.cmdFile_Click(1); });
    const double withPassword = median([&] {
        save.txt202a_Change(QStringLiteral("Locked %1").arg(next++));
        save.chk202_Click(true);
        save.txt202b_Change(QStringLiteral("secret"));
        save.cmdSave_Click();
    });

    out << "setting files: " << kFiles << " in table saved, " << listed << " listed under all modules\n";
    out << "Open listing (query, filter, fill): " << listing << " ms; with the list on screen (" << shown
        << " items): " << listingShown << " ms (target < 100)\n";
    out << "recall by name (client): " << recall << " ms, recall of a chosen entry: " << recallChosen
        << " ms (target < 20)\n";
    out << "save: new file " << saveNew << " ms, overwrite after OK " << saveOver << " ms (target < 20)\n";
    out << "save click with the Save list listed again: new file " << saveClick << " ms, overwrite " << overwrite
        << " ms; that listing alone: " << relist << " ms\n";
    out << "save with a password (hashing included): " << withPassword << " ms\n";
    connection.TerminateConnection();
    return 0;
}
