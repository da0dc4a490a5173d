// One output window taken on every road that reads one into the panel: the start-up from the
// stored screen state, a setting file recalled from the Open panel and by a network client, the
// read-back of the converter's settings, and Initialize. Each road pushes what the matte set-up
// makes of the window, the same on every road, and names only a value outside what a window on
// the frame can be.

#include "../storage/RecallRoads.h"

#include "geometry/Geometry.h"
#include "geometry/Mattes.h"
#include "video/ConverterActions.h"
#include "video/Push.h"
#include "video/ReadBack.h"
#include "video/VideoFormat.h"

#include <QDBusConnection>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

enum class Road { StartUp, OpenPanel, Network, ReadBack, Initialize };

// The output standard of a row and the axis of the window the row sets; the other axis stays
// the full frame.
struct Output {
    const char *name;
    int code;
    bool horizontal;
    double width;
    double height;

    double frame() const { return horizontal ? width : height; }
    // Stored columns and wire words of the row's axis (near edge, size), then the other's.
    QString startColumn() const { return horizontal ? "Mat_xo" : "Mat_yo"; }
    QString sizeColumn() const { return horizontal ? "Mat_wo" : "Mat_ho"; }
    QString otherStartColumn() const { return horizontal ? "Mat_yo" : "Mat_xo"; }
    QString otherSizeColumn() const { return horizontal ? "Mat_ho" : "Mat_wo"; }
    double otherFrame() const { return horizontal ? height : width; }
    QString startWord() const { return horizontal ? "out.xm" : "out.ym"; }
    QString sizeWord() const { return horizontal ? "out.w" : "out.h"; }
    // The pair as the settings block carries it.
    QString pair(const QString &size, const QString &start) const
    {
        return sizeWord() + '=' + size + ';' + startWord() + '=' + start + ';';
    }
};

const Output Outputs[] = {{"720p", 12, false, 1280, 720}, {"1080i", 10, true, 1920, 1080}};

QString cellValue(const QString &value)
{
    bool number = false;
    value.toDouble(&number);
    return number ? value : QLatin1Char('\'') + value + QLatin1Char('\'');
}

// The cells of a stored row or a setting file: the row's standard on both sides and its window.
QString windowCells(const Output &out, const QString &start, const QString &size)
{
    return QStringLiteral("Input_Format = %1, Output_Format = %1, Mat_OnOff = 1, %2 = %3, %4 = %5, %6 = 0, %7 = %8")
        .arg(QString::number(out.code), out.startColumn(), cellValue(start), out.sizeColumn(), cellValue(size),
             out.otherStartColumn(), out.otherSizeColumn(), QString::number(out.otherFrame()));
}

// Sets `cells` in the model 1 row of the stored screen state, as another program would.
bool updateStoredRow(const QString &dbFile, const QString &cells)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("poke"));
        db.setDatabaseName(dbFile);
        if (db.open())
            done = QSqlQuery(db).exec(QStringLiteral("UPDATE INITIAL SET %1 WHERE ID = 1").arg(cells));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("poke"));
    return done;
}

} // namespace

Q_DECLARE_METATYPE(Road)

class TestWindowRoads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyRoadTakesTheWindowAsTheMatteSetUp_data();
    void everyRoadTakesTheWindowAsTheMatteSetUp();

private:
    PrivateSessionBus bus_;
    int connections_ = 0;
};

void TestWindowRoads::initTestCase()
{
    useFusion();
    QVERIFY(bus_.start());
}

void TestWindowRoads::everyRoadTakesTheWindowAsTheMatteSetUp_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<int>("output"); // index into Outputs
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("pushed"); // the axis' pair in the settings block
    QTest::addColumn<QString>("named");  // what the one box names; empty: no box

    const QList<QPair<Road, const char *>> roads{{Road::StartUp, "start-up"},
                                                 {Road::OpenPanel, "Open panel"},
                                                 {Road::Network, "network"},
                                                 {Road::ReadBack, "read-back"},
                                                 {Road::Initialize, "Initialize"}};
    for (const auto &[road, roadName] : roads) {
        for (int o = 0; o < int(std::size(Outputs)); ++o) {
            const Output &out = Outputs[o];
            const double f = out.frame();
            const QString full = out.pair(QString::number(f), QStringLiteral("0"));
            const auto row = [&](const char *what, double start, double size, const QString &pushed) {
                QTest::addRow("%s, %s: %s", roadName, out.name, what)
                    << road << o << QString::number(start) << QString::number(size) << pushed << QString();
            };
            row("1 short from 0", 0, f - 1, full);
            row("1 short from 1", 1, f - 1, full);
            row("3 short from 0", 0, f - 3, full);
            row("3 short from 1", 1, f - 3, full);
            row("4 short from 0", 0, f - 4, out.pair(QString::number(f - 4), QStringLiteral("0")));
            row("4 short from 1", 1, f - 4, out.pair(QString::number(f - 4), QStringLiteral("1")));
            row("the full frame", 0, f, full);
            // The bars cannot set these: a window only a stored row, a file or the converter
            // can hold.
            if (road == Road::Initialize)
                continue;
            const QString beyondHalf = QString::number(f / 2 + 40);
            QTest::addRow("%s, %s: a near edge beyond half the frame", roadName, out.name)
                << road << o << beyondHalf << QString::number(f / 2 - 100) << full << beyondHalf;
            // Beyond every standard's frame: a window from the near edge as large as a larger
            // standard's is the full frame of whichever the output runs.
            const QString beyondFrame = QString::number(out.horizontal ? 2000 : 1100);
            QTest::addRow("%s, %s: a size beyond the frame", roadName, out.name)
                << road << o << QStringLiteral("0") << beyondFrame << full << beyondFrame;
            QTest::addRow("%s, %s: text", roadName, out.name)
                << road << o << QStringLiteral("0") << QStringLiteral("wide") << full << QStringLiteral("wide");
        }
    }
}

void TestWindowRoads::everyRoadTakesTheWindowAsTheMatteSetUp()
{
    QFETCH(Road, road);
    QFETCH(int, output);
    QFETCH(QString, start);
    QFETCH(QString, size);
    QFETCH(QString, pushed);
    QFETCH(QString, named);
    const Output &out = Outputs[output];
    const QString fullFrame = QString::number(out.frame());

    ShellRig rig;
    const QString db = rig.data.filePath(QStringLiteral("Preset3.db"));
    { auto first = rig.loadedWindow(); }
    const bool fromStore = road == Road::StartUp;
    QVERIFY(updateStoredRow(db, windowCells(out, fromStore ? start : QStringLiteral("0"),
                                            fromStore ? size : fullFrame)));
    if (!named.isEmpty())
        rig.dialogs.answer(Dialogs::Answer::Ok);
    auto w = rig.activeWindow();
    w->state().ModuleConfig = 31;
    QStringList sent = rig.startupLines;

    const QString panelName = QStringLiteral("panel") + QString::number(++connections_);
    switch (road) {
    case Road::StartUp:
        break;
    case Road::OpenPanel:
        QVERIFY(addShowFile(*w, {windowCells(out, start, size)}));
        recallFromOpenPanel(*w, rig.converter);
        if (QTest::currentTestFailed())
            return;
        sent = rig.converter.received();
        break;
    case Road::Network: {
        QVERIFY(addShowFile(*w, {windowCells(out, start, size)}));
        const QDBusMessage reply = recallOverDBus(*w, rig.converter, bus_, panelName,
                                                  QStringLiteral("client") + QString::number(connections_));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        sent = rig.converter.received();
        break;
    }
    case Road::ReadBack:
        rig.converter.setValue(out.startWord(), start);
        rig.converter.setValue(out.sizeWord(), size);
        rig.converter.clearReceived();
        w->actions().readBack().cmdReadRemote_Click();
        sent = rig.converter.received();
        break;
    case Road::Initialize: {
        // The operator's own mattes: the near bar to the row's edge, the far one to what is left.
        geometry::Mattes &mattes = w->geometry().mattes();
        const double far = out.frame() - start.toDouble() - size.toDouble();
        (out.horizontal ? mattes.HMatLeft() : mattes.VMatUp()).setValue(start.toInt());
        (out.horizontal ? mattes.HMatRight() : mattes.VMatDown()).setValue(int(far));
        const SettingsMirror &m = w->state().mirror;
        QCOMPARE(out.horizontal ? m.OutWinLeft : m.OutWinTop, start.toDouble());
        QCOMPARE(out.horizontal ? m.OutWinWidth : m.OutWinHeight, size.toDouble());
        rig.converter.clearReceived();
        w->video().push().cmdInitialize_Click();
        sent = rig.converter.received();
        break;
    }
    }

    // One push, carrying the axis as the matte set-up leaves it and the other axis whole.
    const QStringList blocks = sent.filter(QStringLiteral("Do/{in.aspect="));
    QCOMPARE(blocks.size(), 1);
    QVERIFY2(blocks.first().contains(QLatin1Char(';') + pushed), qPrintable(blocks.first()));
    const QString otherFull = out.horizontal ? QStringLiteral(";out.h=1080;out.ym=0;")
                                             : QStringLiteral(";out.w=1280;out.xm=0;");
    QVERIFY2(blocks.first().contains(otherFull), qPrintable(blocks.first()));

    // A window inside the frame is taken without a word; a value no window can have is named
    // once, for what the panel did with it.
    const QStringList boxes = rig.dialogs.texts();
    if (named.isEmpty()) {
        QCOMPARE(boxes, QStringList());
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(named), qPrintable(boxes.first()));
        QVERIFY2(!boxes.first().contains(QLatin1String("does not fit")), qPrintable(boxes.first()));
    }
    w.reset();
    if (road == Road::Network)
        QDBusConnection::disconnectFromBus(panelName);
}

QTEST_MAIN(TestWindowRoads)
#include "tst_shell_windowroads.moc"
