// Writes the whole INITIAL table over and over, each save one generation number in every
// column, and says "saved <n>" after each save has been committed. Run by the recordset test,
// which kills it at some moment of its work.

#include "data/DataConnection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace jvane;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: data_save_child <database file>\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    ErrorLog log(QFileInfo(database).absolutePath() + QStringLiteral("/LogFile.txt"));
    SharedConnection connection(log, database);
    DataConnection data(connection);
    try {
        Recordset rows = data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL"));
        int generation = rows.value(QStringLiteral("Add_2")).toInt();
        for (;;) {
            ++generation;
            // A long text makes each save span many pages of the file.
            const QString padding(64 * 1024, QLatin1Char('a' + generation % 26));
            for (rows.MoveFirst(); !rows.isEOF(); rows.MoveNext()) {
                for (const QString &field : rows.fieldNames()) {
                    if (field == QLatin1String("ID"))
                        continue;
                    if (field == QLatin1String("Parity"))
                        rows.setValue(field, padding);
                    else
                        rows.setValue(field, generation);
                }
            }
            data.SaveRecordset(rows);
            std::printf("saved %d\n", generation);
            std::fflush(stdout);
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
