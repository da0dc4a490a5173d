// A setting file whose pans or window lie beyond the picture, recalled on the main window by
// the operator from the Open panel and by a network client on a private session bus.

#include "RecallRoads.h"

#include <QDBusVariant>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// A good 720p file (1280 x 720 on both sides): pans 40 and -30, the window 1200 x 600 from 10, 20.
const QString kGoodFile = QStringLiteral("Input_Format = 12, Output_Format = 12, Pani = 40, Scani = -30, "
                                         "Mat_OnOff = 1, Mat_xo = 10, Mat_wo = 1200, Mat_yo = 20, Mat_ho = 600");

} // namespace

class TestRecallGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void picturesHoldTheRecalledPansAndWindow_data();
    void picturesHoldTheRecalledPansAndWindow();

private:
    PrivateSessionBus bus_;
    int connections_ = 0;
};

void TestRecallGeometry::initTestCase()
{
    useFusion();
    QVERIFY(bus_.start());
}

void TestRecallGeometry::picturesHoldTheRecalledPansAndWindow_data()
{
    QTest::addColumn<QString>("cells");    // SQL, over the good file
    QTest::addColumn<bool>("overDBus");    // else from the Open panel
    QTest::addColumn<QString>("box");      // empty: no box
    QTest::addColumn<QStringList>("sent"); // in the recall's settings block
    for (const bool overDBus : {false, true}) {
        const QByteArray road = overDBus ? "D-Bus: " : "Open panel: ";
        QTest::newRow(road + "a pan beyond the input's width")
            << "Pani = 5000" << overDBus << "Pani 5000 lies outside -1280 to 1280: 0 is used."
            << QStringList{"in.x=-6;", "in.y=-30;", "out.w=1200;out.xm=10;"};
        QTest::newRow(road + "a pan far beyond the input's height")
            << "Scani = -1e10" << overDBus << "Scani -10000000000 lies outside -720 to 720: 0 is used."
            << QStringList{"in.x=34;", "in.y=0;", "out.w=1200;out.xm=10;"};
        QTest::newRow(road + "a window wider than any picture")
            << "Mat_wo = 70000" << overDBus
            << "Mat_wo 70000 lies outside 0 to 1280: the full frame (1280 from 0) is used."
            << QStringList{"in.x=34;", "in.y=-30;", "out.w=1280;out.xm=0;", "out.h=600;out.ym=20;"};
        QTest::newRow(road + "everything within the picture")
            << "Pano = 0" << overDBus << ""
            << QStringList{"in.x=34;", "in.y=-30;", "out.w=1200;out.xm=10;", "out.h=600;out.ym=20;"};
    }
}

void TestRecallGeometry::picturesHoldTheRecalledPansAndWindow()
{
    QFETCH(QString, cells);
    QFETCH(bool, overDBus);
    QFETCH(QString, box);
    QFETCH(QStringList, sent);
    ShellRig rig;
    auto w = rig.activeWindow();
    w->state().ModuleConfig = 31;
    QVERIFY(addShowFile(*w, {kGoodFile, cells}));
    if (!box.isEmpty())
        rig.dialogs.answer(Dialogs::Answer::Ok);

    const QString panelName = QStringLiteral("panel") + QString::number(++connections_);
    if (overDBus) {
        // Answered as before: no error, once the box is closed.
        const QDBusMessage reply = recallOverDBus(*w, rig.converter, bus_, panelName,
                                                  QStringLiteral("client") + QString::number(connections_));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(replyValue(reply), QVariant(QString()));
    } else {
        recallFromOpenPanel(*w, rig.converter);
        if (QTest::currentTestFailed())
            return;
    }

    // Named in the recall's one box, as the stored screen state's are.
    QCOMPARE(rig.dialogs.texts(), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(w->state().CurrentFileName, QStringLiteral("Show"));
    const QStringList blocks = rig.converter.received().filter(QStringLiteral("Do/{in.aspect="));
    QCOMPARE(blocks.size(), 1);
    for (const QString &item : std::as_const(sent))
        QVERIFY2(blocks.first().contains(item), qPrintable(item + QStringLiteral(" in ") + blocks.first()));
    w.reset();
    if (overDBus)
        QDBusConnection::disconnectFromBus(panelName);
}

QTEST_MAIN(TestRecallGeometry)
#include "tst_storage_recallgeometry.moc"
