#pragma once

#include "data/DataConnection.h"
#include "data/DataFolder.h"
#include "data/ErrorLog.h"
#include "data/SharedConnection.h"
#include "storage/FilePanel.h"

#include <QList>
#include <QString>

#include <memory>

namespace jvane {

class Clock;
class ErrorReporter;
class WindowBusy;

// The connection to an exchange file, never the program's own database connection: the file
// an import reads (opened read-only, never written) or the export file beside the databases
// (created with its table saved when missing). An open connection on the wanted file is used
// again; a connection on another file is closed first.
class ExchangeDatabase {
public:
    static constexpr int ExportMode = 0;
    static constexpr int ImportMode = -1;

    ExchangeDatabase(ErrorLog &log, ErrorReporter &errors, QString exportFile = exchangeDatabasePath());
    ~ExchangeDatabase();
    ExchangeDatabase(const ExchangeDatabase &) = delete;
    ExchangeDatabase &operator=(const ExchangeDatabase &) = delete;

    // A file another program holds is waited for as the preset database is: through the
    // window's clock, the window held and served meanwhile, the pointer normal again for the
    // box when the wait gives up. Without them the connection waits on a clock of its own.
    void setWaitServices(Clock &clock, WindowBusy *window)
    {
        clock_ = &clock;
        window_ = window;
    }
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }

    // Opens the file of `exchangeMode`. A failure is shown in the common error box and the
    // connection stays closed (the next call tries again); returns whether it is open.
    bool OpenExchangeConnection(int exchangeMode, const QString &importFilePath);
    // The same, raising the failure for a caller that says what it did not do.
    void openExchangeFile(int exchangeMode, const QString &importFilePath);

    bool isOpen() const;
    const QString &openFile() const { return openFile_; }
    const QString &exportFile() const { return exportFile_; }
    // The open connection's data access; error 101 when none is open.
    DataConnection &data();
    void close();

    // Why the chosen file cannot be imported ("it is not a database file", "it holds no table
    // saved", ...), or an empty text when its table saved holds every column the copy reads.
    // Looks at the file's first bytes before anything opens it.
    static QString fileProblem(const QString &path);
    QString tableProblem();

    // The setting files of the open import file, each with its row, in the File page's order.
    QList<FileEntry> listSettingFiles();

private:
    ErrorLog &log_;
    ErrorReporter &errors_;
    Clock *clock_ = nullptr;
    WindowBusy *window_ = nullptr;
    int busyTimeoutMs_ = SharedConnection::DefaultBusyTimeoutMs;
    QString exportFile_;
    QString openFile_;
    bool readOnly_ = false;
    std::unique_ptr<SharedConnection> connection_;
    std::unique_ptr<DataConnection> data_;
};

} // namespace jvane
