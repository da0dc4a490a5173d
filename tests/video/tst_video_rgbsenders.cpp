// Every sender of the RGB input block, when the converter's totals give it no window: the same one
// sentence, once per occasion, with a total the converter reported that cannot be used named in
// words in the same box.

#include "FormatRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestRgbSenders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noWindowIsSaidOnce_data();
    void noWindowIsSaidOnce();
    void usableTotalsSendTheBlockQuietly_data();
    void usableTotalsSendTheBlockQuietly();
    void unreadableTotalsAreNamed_data();
    void unreadableTotalsAreNamed();
};

namespace {

// The one sentence, naming the queries whose answers give no window.
QString notSent(const QString &failed)
{
    return QStringLiteral("The converter gave no usable line totals for the RGB input (%1): "
                          "the RGB input settings were not sent.")
        .arg(failed);
}

const QString NotSent = notSent(QStringLiteral(R"("in.toth?" answered "0", "in.totv?" answered "0")"));

// RGB in, 1080i-60 out, as the start-up push leaves it.
void rgbInput(FormatRig &rig, const QString &totalH, const QString &totalV)
{
    rig.converter.setValue(QStringLiteral("in.toth"), totalH);
    rig.converter.setValue(QStringLiteral("in.totv"), totalV);
    rig.state.mirror.InFormat = QStringLiteral("20");
    rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("20"));
    rig.format.SetJvane();
}

// Runs one sender.
void runSender(FormatRig &rig, const QString &sender)
{
    VideoFormat &f = rig.format;
    if (sender == QLatin1String("push"))
        f.SetJvane();
    else if (sender == QLatin1String("input standard"))
        f.standards().cmdVidIn_Click(20);
    else if (sender == QLatin1String("output standard"))
        f.standards().cmdVidOut_Click(12);
    else if (sender == QLatin1String("Auto Convert"))
        f.settings().rgb().cmdAutoConvert_Click();
    else if (sender == QLatin1String("H+"))
        f.settings().rgb().cmdRGBHP_Click();
    else if (sender == QLatin1String("V-"))
        f.settings().rgb().cmdRGBVM_Click();
    else if (sender == QLatin1String("fit mode"))
        rig.geometryControls.fitMode().TDB601ConvType_Click(QStringLiteral("Fit H"));
    else if (sender == QLatin1String("matte reset"))
        rig.geometry.mattes().cmdMatReset_Click();
    else if (sender == QLatin1String("rate"))
        f.settings().rgb().cmdConvRate_Click(0);
    else
        QFAIL(qPrintable(sender));
}

bool sendsRgbBlock(const QList<Sent> &sent)
{
    for (const Sent &s : sent)
        if (s.command.startsWith(QLatin1String("Do/{in.nh=")))
            return true;
    return false;
}

} // namespace

// Each row pairs a sender with the totals the converter reports and the box sentences expected.
// Unusable totals name themselves first, then the one sentence lists only the queries whose
// answers failed.
void TestRgbSenders::noWindowIsSaidOnce_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("before");  // the input in force before the sender runs: "RGB" or "525"
    QTest::addColumn<QString>("totalH");  // what the converter reports when asked
    QTest::addColumn<QString>("totalV");
    QTest::addColumn<QStringList>("box");

    const QString beyondH = QStringLiteral(
        "The converter's total of samples per line \"70000\" lies outside 0 to 32767: no total is used.");
    const QString beyondV =
        QStringLiteral("The converter's total of lines \"99999\" lies outside 0 to 32767: no total is used.");
    const QString textV = QStringLiteral("The converter's total of lines \"8O6\" is not a number: no total is used.");

    // Every sender meets totals of 0 x 0. "input standard" starts from a 525 input, since its
    // click on standard 20 is what makes the input RGB; every other sender starts from RGB.
    for (const char *sender :
         {"push", "input standard", "output standard", "Auto Convert", "H+", "V-", "fit mode", "matte reset"})
        QTest::addRow("%s, no totals", sender)
            << sender << (QByteArray(sender) == "input standard" ? "525" : "RGB") << "0" << "0"
            << QStringList{NotSent};
    // 806 is usable, so only "in.toth?" is named in the sentence, after the range sentence for
    // 70000.
    QTest::newRow("push, a total beyond 16 bits")
        << "push" << "RGB" << "70000" << "806"
        << QStringList{beyondH, notSent(R"("in.toth?" answered "70000")")};
    QTest::newRow("input standard, a total beyond 16 bits")
        << "input standard" << "525" << "1344" << "99999"
        << QStringList{beyondV, notSent(R"("in.totv?" answered "99999")")};
    // Both totals exceed 32767, so there are two range sentences, then one sentence naming both
    // queries in the order they are asked, horizontal first.
    QTest::newRow("Auto Convert, a total beyond 16 bits")
        << "Auto Convert" << "RGB" << "70000" << "99999"
        << QStringList{beyondH, beyondV, notSent(R"("in.toth?" answered "70000", "in.totv?" answered "99999")")};
    // "8O6" holds a letter O, so it does not parse as a number and gets the "not a number"
    // sentence.
    QTest::newRow("Auto Convert, a total that is no number")
        << "Auto Convert" << "RGB" << "1344" << "8O6" << QStringList{textV, notSent(R"("in.totv?" answered "8O6")")};
}

void TestRgbSenders::noWindowIsSaidOnce()
{
    QFETCH(QString, sender);
    QFETCH(QString, before);
    QFETCH(QString, totalH);
    QFETCH(QString, totalV);
    QFETCH(QStringList, box);

    FormatRig rig;
    // For an RGB start, the push that made the input RGB already met 0 x 0 and showed NotSent.
    // That box is checked and cleared so the comparison below sees only the sender's box.
    if (before == QLatin1String("RGB")) {
        // The push that made the input RGB had no totals either, and said so.
        rig.dialogs.answer(Dialogs::Answer::Ok);
        rgbInput(rig, QStringLiteral("0"), QStringLiteral("0"));
        QCOMPARE(rig.dialogs.texts(), QStringList{NotSent});
        rig.dialogs.clear();
    } else {
        rig.format.SetJvane();
    }
    // These values are set after the setup so they are what the sender's own queries read back.
    rig.converter.setValue(QStringLiteral("in.toth"), totalH);
    rig.converter.setValue(QStringLiteral("in.totv"), totalV);
    rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("20"));
    // The transcript is emptied here, so sendsRgbBlock judges only the commands the sender sent.
    rig.takeSent();
    rig.dialogs.answer(Dialogs::Answer::Ok);

    runSender(rig, sender);

    // All of the sender's sentences arrive in exactly one box, joined by newlines, not as several
    // boxes.
    QCOMPARE(rig.dialogs.texts(), QStringList{box.join(QLatin1Char('\n'))});
    QCOMPARE(rig.dialogs.boxes().at(0).title, QStringLiteral("WJVANE"));
    QVERIFY2(!sendsRgbBlock(rig.sent), qPrintable(transcriptText(rig.sent)));
    // No "Overflow" or "Type mismatch" in the error box: the total is named instead.
    QVERIFY(rig.errors.errors.isEmpty());
    // After refusing to send, the sender leaves nothing mended, has no batch open and is not busy,
    // so later senders start clean.
    QVERIFY(rig.state.mended.isEmpty());
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(!rig.busy.isBusy());
}

void TestRgbSenders::usableTotalsSendTheBlockQuietly_data()
{
    QTest::addColumn<QString>("sender");
    for (const char *sender : {"push", "output standard", "Auto Convert", "H+"})
        QTest::newRow(sender) << sender;
}

// With 1344 x 806 reported, each sender sends the RGB block, shows no box and keeps both totals.
void TestRgbSenders::usableTotalsSendTheBlockQuietly()
{
    QFETCH(QString, sender);
    FormatRig rig;
    rgbInput(rig, QStringLiteral("1344"), QStringLiteral("806"));
    rig.takeSent();

    runSender(rig, sender);

    QVERIFY2(sendsRgbBlock(rig.sent), qPrintable(transcriptText(rig.sent)));
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QVERIFY(rig.errors.errors.isEmpty());
    // The horizontal total is checked as a double in the state and the vertical one as an int in
    // the mirror.
    QCOMPARE(rig.state.InTotalH, 1344.0);
    QCOMPARE(rig.state.mirror.InTotalVInt, 806);
}

// A total answered in a form the panel cannot read (text, a refusal) ends nothing: both totals
// are asked, and the box names the queries that failed with what the converter said.
void TestRgbSenders::unreadableTotalsAreNamed_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("earlierTotals");  // 1344 x 806 measured before
    QTest::addColumn<QString>("toth");        // the converter's whole replies
    QTest::addColumn<QString>("totv");
    QTest::addColumn<QStringList>("box");

    // A reply that parses but carries "abc" is named with the converter's whole reply, not just
    // the value.
    const QString textH = QStringLiteral(R"("in.toth?" answered "201;in.toth=abc;")");
    QTest::newRow("Auto Convert, in.toth? as text")
        << "Auto Convert" << false << "201;in.toth=abc;" << "201;in.totv=806;" << QStringList{notSent(textH)};
    QTest::newRow("rate, in.toth? as text")
        << "rate" << false << "201;in.toth=abc;" << "201;in.totv=806;" << QStringList{notSent(textH)};
    QTest::newRow("push, both as text")
        << "push" << false << "201;in.toth=abc;" << "201;in.totv=x;"
        << QStringList{notSent(textH + QStringLiteral(R"(, "in.totv?" answered "201;in.totv=x;")"))};
    // "420" is the whole reply to "in.totv?" here, with no "in.totv=" part, so the query counts as
    // refused; "in.toth?" answers 1344 and is not named.
    QTest::newRow("input standard, in.totv? refused")
        << "input standard" << false << "201;in.toth=1344;" << "420"
        << QStringList{notSent(QStringLiteral(R"("in.totv?" answered "420")"))};
    // The totals last measured stay in force, and the block goes out with them.
    QTest::newRow("Auto Convert, in.toth? as text after a measure")
        << "Auto Convert" << true << "201;in.toth=abc;" << "201;in.totv=806;"
        << QStringList{QStringLiteral(R"(The converter answered "in.toth?" with "201;in.toth=abc;", which cannot be used: the total last reported, 1344, is kept.)")};
}

// Unreadable replies are set per query on the converter, then the test checks that each sender
// still asks both queries.
void TestRgbSenders::unreadableTotalsAreNamed()
{
    QFETCH(QString, sender);
    QFETCH(bool, earlierTotals);
    QFETCH(QString, toth);
    QFETCH(QString, totv);
    QFETCH(QStringList, box);

    FormatRig rig;
    // With earlier totals, 1344 x 806 is measured first and stays in force, so the block goes out
    // with it. Otherwise the setup leaves no totals in force.
    if (earlierTotals) {
        rgbInput(rig, QStringLiteral("1344"), QStringLiteral("806"));
    } else if (sender == QLatin1String("input standard")) {
        rig.format.SetJvane();
    } else {
        // An RGB setup with zeros shows NotSent, which Ok dismisses; the clear below discards it
        // either way.
        rig.dialogs.answer(Dialogs::Answer::Ok);
        rgbInput(rig, QStringLiteral("0"), QStringLiteral("0"));
    }
    rig.dialogs.clear();
    rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("20"));
    // setAnswer fixes the whole reply to each query, overriding the value set above.
    rig.converter.setAnswer(QStringLiteral("in.toth?"), toth);
    rig.converter.setAnswer(QStringLiteral("in.totv?"), totv);
    rig.takeSent();
    // Emptying the received list means the check below sees only queries the sender made.
    rig.converter.clearReceived();
    rig.dialogs.answer(Dialogs::Answer::Ok);

    runSender(rig, sender);

    QCOMPARE(rig.dialogs.texts(), QStringList{box.join(QLatin1Char('\n'))});
    QVERIFY(rig.errors.errors.isEmpty());
    const QStringList received = rig.converter.received();
    // A failed "in.toth?" does not stop the sender: "in.totv?" is still asked, so both appear.
    QVERIFY2(received.contains(QStringLiteral("in.toth?")) && received.contains(QStringLiteral("in.totv?")),
             qPrintable(received.join(QLatin1Char('\n'))));
    // The block goes out exactly when totals measured earlier are in force.
    QCOMPARE(sendsRgbBlock(rig.sent), earlierTotals);
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(!rig.busy.isBusy());
    // The window is enabled again once the sender is done, whether or not the block went out.
    QVERIFY(rig.window.windowEnabled);
}

QTEST_MAIN(TestRgbSenders)
#include "tst_video_rgbsenders.moc"
