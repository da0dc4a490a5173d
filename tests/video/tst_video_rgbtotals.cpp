// The RGB input's line totals as the converter answers them: an answer that cannot be used keeps
// the total in force, says so, and every sender goes on with it; a query the control mode kept
// from the converter is said to be not asked, never to have gone unanswered.

#include "FormatRig.h"
#include "link/ControlModes.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestRgbTotals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unusableTotalKeepsTheOneInForce_data();
    void unusableTotalKeepsTheOneInForce();
    void queriesKeptFromTheConverterAreNotAsked_data();
    void queriesKeptFromTheConverterAreNotAsked();
};

namespace {

// The RGB window of 1344 x 806 at the offsets 22 and 20, as every block built on it opens.
const QString KeptWindow = QStringLiteral("Do/{in.nh=1046.76;in.nho=295.24;in.w=1046.76;in.nv=786;in.nvo=20;in.h=786;");
// The same window one horizontal step on (offset 23).
const QString SteppedWindow =
    QStringLiteral("Do/{in.nh=1033.34;in.nho=308.66;in.w=1033.34;in.nv=786;in.nvo=20;in.h=786;");

// RGB in, 1080i-60 out: the start-up push has read the totals 1344 x 806.
void rgbInputMeasured(FormatRig &rig)
{
    rig.converter.setValue(QStringLiteral("in.toth"), QStringLiteral("1344"));
    rig.converter.setValue(QStringLiteral("in.totv"), QStringLiteral("806"));
    rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("20"));
    rig.state.mirror.InFormat = QStringLiteral("20");
    rig.format.SetJvane();
}

// The RGB input blocks of a transcript.
QStringList rgbBlocks(const QList<Sent> &sent)
{
    QStringList blocks;
    for (const Sent &s : sent)
        if (s.command.startsWith(QLatin1String("Do/{in.nh=")))
            blocks += s.command;
    return blocks;
}

void runSender(FormatRig &rig, const QString &sender)
{
    if (sender == QLatin1String("Auto Convert"))
        rig.format.settings().rgb().cmdAutoConvert_Click();
    else if (sender == QLatin1String("push"))
        rig.format.SetJvane();
    else if (sender == QLatin1String("rate"))
        rig.format.settings().rgb().cmdConvRate_Click(0);
    else if (sender == QLatin1String("H+"))
        rig.format.settings().rgb().cmdRGBHP_Click();
    else
        QFAIL(qPrintable(sender));
}

} // namespace

void TestRgbTotals::unusableTotalKeepsTheOneInForce_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("toth"); // what the converter now answers
    QTest::addColumn<QString>("totv");
    QTest::addColumn<QStringList>("box");

    const QString keptH = QStringLiteral("the total last reported, 1344, is kept.");
    const QString keptV = QStringLiteral("the total last reported, 806, is kept.");
    QTest::newRow("Auto Convert, 0 samples per line")
        << "Auto Convert"
        << "0"
        << "806"
        << QStringList{QStringLiteral(R"(The converter's total of samples per line "0" counts nothing: )") + keptH};
    QTest::newRow("Auto Convert, 70000 lines")
        << "Auto Convert"
        << "1344"
        << "70000"
        << QStringList{QStringLiteral(R"(The converter's total of lines "70000" lies outside 0 to 32767: )") + keptV};
    QTest::newRow("Auto Convert, a total as text")
        << "Auto Convert"
        << "13A4"
        << "806"
        << QStringList{QStringLiteral(R"(The converter's total of samples per line "13A4" is not a number: )") + keptH};
    QTest::newRow("push, both 0")
        << "push"
        << "0"
        << "0"
        << QStringList{QStringLiteral(R"(The converter's total of samples per line "0" counts nothing: )") + keptH,
                       QStringLiteral(R"(The converter's total of lines "0" counts nothing: )") + keptV};
    QTest::newRow("rate, a negative total")
        << "rate"
        << "-2"
        << "806"
        << QStringList{QStringLiteral(R"(The converter's total of samples per line "-2" lies outside 0 to 32767: )")
                       + keptH};
}

void TestRgbTotals::unusableTotalKeepsTheOneInForce()
{
    QFETCH(QString, sender);
    QFETCH(QString, toth);
    QFETCH(QString, totv);
    QFETCH(QStringList, box);

    FormatRig rig;
    rgbInputMeasured(rig);
    QVERIFY(rig.dialogs.boxes().isEmpty());
    rig.converter.setValue(QStringLiteral("in.toth"), toth);
    rig.converter.setValue(QStringLiteral("in.totv"), totv);
    rig.takeSent();
    rig.dialogs.answer(Dialogs::Answer::Ok);

    runSender(rig, sender);

    // One box names what was answered and what stays in force.
    QCOMPARE(rig.dialogs.texts(), QStringList{box.join(QLatin1Char('\n'))});
    QVERIFY(rig.errors.errors.isEmpty());
    QCOMPARE(rig.state.InTotalH, 1344.0);
    QCOMPARE(rig.state.InTotalV, 806.0);
    QCOMPARE(rig.state.mirror.InTotalHInt, 1344);
    QCOMPARE(rig.state.mirror.InTotalVInt, 806);
    // The input raster and the window sent are built on the totals kept. The rate sends no
    // window of its own.
    QCOMPARE(rig.state.raster.InWidth, 1046.0);
    QCOMPARE(rig.state.raster.InHeight, 786.0);
    const QStringList blocks = rgbBlocks(rig.takeSent());
    if (sender == QLatin1String("rate")) {
        QVERIFY(blocks.isEmpty());
    } else {
        QCOMPARE(blocks.size(), 1);
        QVERIFY2(blocks.at(0).startsWith(KeptWindow), qPrintable(blocks.at(0)));
    }
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(!rig.busy.isBusy());

    // A later offset step acts on the same totals, without a word.
    runSender(rig, QStringLiteral("H+"));
    const QList<Sent> stepped = rig.takeSent();
    QCOMPARE(rgbBlocks(stepped).size(), 1);
    QVERIFY2(stepped.at(0).command.startsWith(SteppedWindow), qPrintable(stepped.at(0).command));
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

void TestRgbTotals::queriesKeptFromTheConverterAreNotAsked_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("timeOut"); // the converter is silent to "in.toth?"; the box's No
    QTest::addColumn<QStringList>("received");
    QTest::addColumn<QString>("box");

    const QString notAsked = QStringLiteral(
        "The converter was not asked for the line totals of the RGB input (under Remote Control nothing is sent "
        "to it): the RGB input settings were not sent.");
    QTest::newRow("Auto Convert") << "Auto Convert" << false << QStringList{} << notAsked;
    QTest::newRow("push") << "push" << false << QStringList{} << notAsked;
    QTest::newRow("offset step") << "H+" << false << QStringList{} << notAsked;
    // Switched to Remote Control by the time-out box: the first query went out, the second not.
    QTest::newRow("Auto Convert, Remote from the time-out box")
        << "Auto Convert" << true << QStringList{"in.format?", "in.toth?"}
        << QStringLiteral("The converter gave no usable line totals for the RGB input (\"in.toth?\" gave no answer, "
                          "\"in.totv?\" was not asked): the RGB input settings were not sent.");
}

void TestRgbTotals::queriesKeptFromTheConverterAreNotAsked()
{
    QFETCH(QString, sender);
    QFETCH(bool, timeOut);
    QFETCH(QStringList, received);
    QFETCH(QString, box);

    // A 525 input until now: no totals have been read.
    FormatRig rig;
    rig.format.SetJvane();
    QVERIFY(rig.dialogs.boxes().isEmpty());
    rig.state.mirror.InFormat = QStringLiteral("20");
    rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("20"));
    rig.converter.setValue(QStringLiteral("in.toth"), QStringLiteral("1344"));
    rig.converter.setValue(QStringLiteral("in.totv"), QStringLiteral("806"));
    if (timeOut) {
        rig.converter.setAnswer(QStringLiteral("in.toth?"), QString());
        rig.dialogs.answer(Dialogs::Answer::No); // go on without the converter
    } else {
        rig.link.controlModes().cmdControl_Click(1);
        QCOMPARE(rig.state.ControlMode, 1);
    }
    rig.takeSent();
    rig.dialogs.answer(Dialogs::Answer::Ok);

    runSender(rig, sender);

    QCOMPARE(rig.state.ControlMode, 1);
    QCOMPARE(rig.converter.received(), received);
    QCOMPARE(rig.dialogs.texts().last(), box);
    QCOMPARE(rig.dialogs.boxes().size(), timeOut ? 2 : 1);
    QVERIFY(rig.errors.errors.isEmpty());
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(!rig.busy.isBusy());
}

QTEST_MAIN(TestRgbTotals)
#include "tst_video_rgbtotals.moc"
