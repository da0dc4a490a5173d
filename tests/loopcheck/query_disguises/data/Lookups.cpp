#include "data/Lookups.h"

namespace jvane {

void Lookups::refresh()
{
    query_.exec();
    queryDialog_->exec(); // caught
}

void askNames(QWidget *parent)
{
    QDialog query(parent);
    query.exec(); // caught
    auto rows = openQuery();
    rows->exec(); // caught
    lastQuery().exec(); // caught
    queries_[0].exec(); // caught
    sqlQueryBox.exec(); // caught
}

void readBoth(QSqlDatabase db)
{
    // One name, two types: a query here and a box below, so neither is taken for a query.
    QSqlQuery reader(db);
    reader.exec(QStringLiteral("SELECT Name FROM saved")); // caught
}

void askReader(QWidget *parent)
{
    QInputDialog *reader = new QInputDialog(parent);
    reader->exec(); // caught
}

} // namespace jvane
