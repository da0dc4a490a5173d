#pragma once

#include "data/Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTest>

namespace jvane::test {

// A setting file in the database at `path`, written by a connection of its own as another
// program (or an earlier run of the panel) would have saved it.
inline void addSettingFile(const QString &path, const QString &name)
{
    const QString connection = QStringLiteral("setting file row");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        schema::ensureSavedTable(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO saved (Name, password_protect, Input_Format, Output_Format, Pano) "
                                 "VALUES (?, 0, 12, 12, 42)"));
        q.addBindValue(name);
        QVERIFY(q.exec());
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace jvane::test
