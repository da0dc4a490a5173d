// A start-up whose "system.config?" brings no usable answer: the setting files are listed for the
// module configuration the stored screen state carries, or all of them when it carries none,
// on the File page and for a network client alike; never an empty list while files exist.

#include "NetworkTestClient.h"
#include "ShellRig.h"

#include "data/DataFolder.h"
#include "data/Schema.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

const QChar Sep(0x2021);

// The setting files of an earlier run, one per pair of standard classes (and one for analog RGB
// output, which no module configuration lists), and what each needs installed.
struct SavedFile {
    const char *name;
    int input;
    int output;
};
const SavedFile Files[] = {
    {"HD to HD", 12, 12},  // HDIN, HDOUT
    {"RGB to HD", 20, 10}, // RGBIN, HDOUT
    {"SD to SD", 1, 1},    // SDIN, SDOUT
    {"to RGB", 0, 20},
};

// The preset database as that run left it, the model's stored screen state carrying `stored` as
// its module configuration (Null: none).
void prepareDatabase(int model, const QVariant &stored)
{
    const QString name = QStringLiteral("prepare");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath());
        QVERIFY(db.open());
        schema::ensurePresetDatabase(db);
        QSqlQuery q(db);
        for (const SavedFile &f : Files) {
            QVERIFY(
                q.prepare(QStringLiteral("INSERT INTO saved (Name, Input_Format, Output_Format) VALUES (?, ?, ?)")));
            q.addBindValue(QString::fromLatin1(f.name));
            q.addBindValue(f.input);
            q.addBindValue(f.output);
            QVERIFY(q.exec());
        }
        QVERIFY(q.prepare(QStringLiteral("UPDATE INITIAL SET Jvane_version = ? WHERE ID = ?")));
        q.addBindValue(stored);
        q.addBindValue(model);
        QVERIFY(q.exec());
        QCOMPARE(q.numRowsAffected(), 1);
    }
    QSqlDatabase::removeDatabase(name);
}

QStringList openList(frmJVaneLux &w)
{
    w.cmdMain_Click(1);
    QStringList names;
    const QListWidget *list = w.findChild<QListWidget *>(QStringLiteral("List201"));
    for (int i = 0; list && i < list->count(); ++i)
        names += list->item(i)->text();
    return names;
}

QString clientList(const QStringList &names)
{
    QString text;
    for (const QString &n : names)
        text += n + Sep;
    return text;
}

} // namespace

class TestStartupConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void filesListedWithoutAnAnswer_data();
    void filesListedWithoutAnAnswer();
    void configurationReadGoesToTheNextStart();

private:
    PrivateSessionBus bus_;
    int connections_ = 0;
};

void TestStartupConfig::initTestCase()
{
    useFusion();
    QVERIFY(bus_.start());
}

void TestStartupConfig::filesListedWithoutAnAnswer_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("answer");  // the converter's first answer to "system.config?"
    QTest::addColumn<QVariant>("stored"); // Jvane_version of the stored screen state
    QTest::addColumn<QStringList>("listed");

    const QStringList every{"HD to HD", "RGB to HD", "SD to SD", "to RGB"};
    // RGBIN, HDIN and HDOUT: the files from RGB or HD to HD.
    const int stored = 26;
    const QStringList forStored{"HD to HD", "RGB to HD"};
    const struct {
        const char *name;
        const char *reply;
    } answers[] = {
        {"garbage", "#?x7!garbage"},
        {"420;", "420;"},
        {"no output module", "201;system.config=\"RGBIN,HDIN,SDIN\";"},
    };
    for (int model : {1, 2}) {
        for (const auto &a : answers) {
            QTest::addRow("model %d, %s, nothing stored", model, a.name)
                << model << QString::fromLatin1(a.reply) << QVariant(QMetaType::fromType<int>()) << every;
            QTest::addRow("model %d, %s, %d stored", model, a.name, stored)
                << model << QString::fromLatin1(a.reply) << QVariant(stored) << forStored;
        }
    }
    // A stored value no converter could have answered tells nothing of the modules.
    QTest::newRow("model 1, garbage, 16 stored (no output module)")
        << 1 << QString::fromLatin1(answers[0].reply) << QVariant(16) << every;
    QTest::newRow("model 1, garbage, text stored")
        << 1 << QString::fromLatin1(answers[0].reply) << QVariant(QStringLiteral("x")) << every;
}

void TestStartupConfig::filesListedWithoutAnAnswer()
{
    QFETCH(int, model);
    QFETCH(QString, answer);
    QFETCH(QVariant, stored);
    QFETCH(QStringList, listed);

    ShellRig rig;
    prepareDatabase(model, stored);
    rig.converter.setAnswer(QStringLiteral("system.config?"), answer);
    auto w = rig.loadedWindow(
        ShellRig::startupState(model == 2 ? QStringLiteral("MVane") : QStringLiteral("WJVane"), model));
    QVERIFY2(rig.startupLines.contains(QStringLiteral("system.config?")), "the start-up push asked");
    QVERIFY(rig.dialogs.boxes().isEmpty());

    QCOMPARE(openList(*w), listed);

    // A network client hears the same names.
    ++connections_;
    QCOMPARE(
        w->startNetworkControl(QStringLiteral("WJVane"), bus_.connect(QStringLiteral("panel%1").arg(connections_))),
        JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("client%1").arg(connections_));
    QVERIFY(replyValue(client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}))
                .toBool());
    QCOMPARE(replyValue(client.callAndWait(QStringLiteral("GetDatafromJVane"))).toString(), clientList(listed));
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

// The configuration a run read goes with the screen state it stores, and a later start-up
// without an answer lists the files for it.
void TestStartupConfig::configurationReadGoesToTheNextStart()
{
    ShellRig rig;
    prepareDatabase(1, QVariant(QMetaType::fromType<int>()));
    {
        rig.converter.setAnswer(QStringLiteral("system.config?"), QStringLiteral("201;system.config=\"SDIN,SDOUT\";"));
        auto w = rig.loadedWindow();
        QCOMPARE(openList(*w), QStringList{"SD to SD"});
        w->Save_Screen(); // as Exit stores it
    }
    rig.converter.setAnswer(QStringLiteral("system.config?"), QStringLiteral("420;"));
    auto w = rig.loadedWindow();
    QCOMPARE(openList(*w), QStringList{"SD to SD"});
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

QTEST_MAIN(TestStartupConfig)
#include "tst_shell_startupconfig.moc"
