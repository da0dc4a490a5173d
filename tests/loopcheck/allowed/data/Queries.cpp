/*
 * Runs SQL through QSqlQuery::exec in many shapes: a helper, temporaries, a reference, a
 * member-function pointer, and members held by value or by pointer. None of these is an event
 * loop, and names that merely contain exec or processEvents are not event loops either.
 */
#include "data/Queries.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace jvane {

namespace {

// A query's exec runs a statement, not a loop.
void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw driverError(query.lastError());
}

QSqlQuery select(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT Name FROM saved"));
    return query;
}

} // namespace

void create(QSqlDatabase &db)
{
    exec(db, QStringLiteral("CREATE TABLE saved (Name)"));
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    QSqlQuery{db}.exec();
    QSqlQuery &undo = lastQuery();
    undo.exec(QStringLiteral("ROLLBACK TO jvane_save"));
    bool (QSqlQuery::*run)() = &QSqlQuery::exec;
}

void Queries::run()
{
    query_.exec();
    this->query_.exec();
    statement_->exec();
    runner_.execute();
    processEventsLater();
}

} // namespace jvane
