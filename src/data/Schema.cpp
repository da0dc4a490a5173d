#include "data/Schema.h"

#include "data/DataErrors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace jvane::schema {

namespace {

const QString kInteger = QStringLiteral("INTEGER");
const QString kReal = QStringLiteral("REAL");
const QString kText = QStringLiteral("TEXT");

QString columnList(const QList<Column> &columns)
{
    QStringList parts;
    for (const Column &c : columns)
        parts += QStringLiteral("\"%1\" %2").arg(c.name, c.type);
    return parts.join(QStringLiteral(", "));
}

QList<Column> initialColumns()
{
    QList<Column> columns{{QStringLiteral("ID"), kInteger},
                          {QStringLiteral("Com_Port"), kInteger},
                          {QStringLiteral("Bit_Rate"), kInteger},
                          {QStringLiteral("Stop_Bit"), kInteger},
                          {QStringLiteral("Parity"), kText},
                          {QStringLiteral("Baud_Rate"), kInteger},
                          {QStringLiteral("Jvane_version"), kInteger}};
    return columns + settingsColumns();
}

QList<Column> savedColumns()
{
    QList<Column> columns{{QStringLiteral("Name"), kText},
                          {QStringLiteral("password_protect"), kInteger},
                          {QStringLiteral("Password"), kText},
                          {QStringLiteral("ID"), kInteger},
                          {QStringLiteral("Jvane_version"), kInteger}};
    return columns + settingsColumns();
}

QList<Column> presetColumns()
{
    return {{QStringLiteral("id"), kInteger},   {QStringLiteral("Zoom_x"), kReal},
            {QStringLiteral("Zoom_y"), kReal},  {QStringLiteral("Pani"), kReal},
            {QStringLiteral("Scani"), kReal},   {QStringLiteral("Pano"), kReal},
            {QStringLiteral("Scano"), kReal}};
}

void exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw driverError(query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw driverError(query.lastError());
}

bool hasTable(const QStringList &tables, const QString &name)
{
    for (const QString &t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void createTable(QSqlDatabase &db, const QString &name, const QList<Column> &columns)
{
    exec(db, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(name, columnList(columns)));
}

template <typename Steps>
void inTransaction(QSqlDatabase &db, Steps &&steps)
{
    if (!db.transaction())
        throw driverError(db.lastError());
    try {
        steps();
        if (!db.commit())
            throw driverError(db.lastError());
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace

const QList<Column> &settingsColumns()
{
    static const QList<Column> columns{
        {QStringLiteral("Input_Format"), kInteger},  {QStringLiteral("Output_Format"), kInteger},
        {QStringLiteral("Add_2"), kInteger},         {QStringLiteral("Input_Hor_Pos"), kInteger},
        {QStringLiteral("Input_Ver_Pos"), kInteger}, {QStringLiteral("Genlock"), kInteger},
        {QStringLiteral("Input_Aspect"), kReal},     {QStringLiteral("Output_Aspect"), kReal},
        {QStringLiteral("Input_Framing"), kInteger}, {QStringLiteral("Frame_Update"), kInteger},
        {QStringLiteral("Pulse_Phase"), kInteger},   {QStringLiteral("Zoom_Val"), kReal},
        {QStringLiteral("Zoom_x"), kReal},           {QStringLiteral("Zoom_y"), kReal},
        {QStringLiteral("Zoom_Type"), kText},        {QStringLiteral("Pani"), kReal},
        {QStringLiteral("Scani"), kReal},            {QStringLiteral("Pano"), kReal},
        {QStringLiteral("Scano"), kReal},            {QStringLiteral("VF_Type"), kInteger},
        {QStringLiteral("Vertical_Filter"), kInteger}, {QStringLiteral("HF_Type"), kInteger},
        {QStringLiteral("Horizontal_Filter"), kInteger}, {QStringLiteral("Mat_OnOff"), kReal},
        {QStringLiteral("Mat_xo"), kReal},           {QStringLiteral("Mat_wo"), kReal},
        {QStringLiteral("Mat_yo"), kReal},           {QStringLiteral("Mat_ho"), kReal},
        {QStringLiteral("Add_1"), kInteger},         {QStringLiteral("Add_19"), kInteger},
        {QStringLiteral("Add_20"), kInteger},
    };
    return columns;
}

void ensurePresetDatabase(QSqlDatabase &db)
{
    const QStringList tables = db.tables(QSql::Tables);
    inTransaction(db, [&] {
        if (!hasTable(tables, QStringLiteral("INITIAL"))) {
            createTable(db, QStringLiteral("INITIAL"), initialColumns());
            for (int model = 0; model <= 3; ++model)
                exec(db, QStringLiteral("INSERT INTO \"INITIAL\" (ID, Mat_wo, Mat_ho) VALUES (?, ?, ?)"),
                     {model, SeedWindowWidth, SeedWindowHeight});
        }
        if (!hasTable(tables, QStringLiteral("saved")))
            createTable(db, QStringLiteral("saved"), savedColumns());
        if (!hasTable(tables, QStringLiteral("Presets"))) {
            createTable(db, QStringLiteral("Presets"), presetColumns());
            for (int id = 1; id <= 8; ++id)
                exec(db, QStringLiteral("INSERT INTO \"Presets\" (id) VALUES (?)"), {id});
        }
    });
}

void ensureSavedTable(QSqlDatabase &db)
{
    const QStringList tables = db.tables(QSql::Tables);
    inTransaction(db, [&] {
        if (!hasTable(tables, QStringLiteral("saved")))
            createTable(db, QStringLiteral("saved"), savedColumns());
    });
}

} // namespace jvane::schema
