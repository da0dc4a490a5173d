/*
 * Tests how a saved setting file is read back: by name through recallSettingFile, by the Open
 * panel's Recall button, by RecallSettings on the current file, and by recallByRgbTotals. Each
 * test builds a StorageRig, inserts rows into its saved table, sets the panel state, runs one
 * recall and then compares the state's mirror, the rig's event log, the dialog texts, the pushed
 * mirrors and the window status. memberValue lets data rows name the member they check;
 * unusualMirror moves the state away from every default first, so a value read as its default is
 * visible as a change.
 */
#include "StorageRig.h"

#include "link/NetworkPresetList.h"
#include "support/ErrorOf.h"

using namespace jvane;
using namespace jvane::test;

namespace {

using Row = QList<QPair<QString, QVariant>>;

// Builds a name-to-value table from the mirror plus PanSide and ComPort on each call; a name not
// in the table yields an invalid QVariant, which compares unequal to any expected value, so a
// misspelt member in a data row fails the check.
QVariant memberValue(const PanelState &s, const QString &member)
{
    const SettingsMirror &m = s.mirror;
    const QHash<QString, QVariant> members{
        {"InFormat", m.InFormat},       {"OutFormat", m.OutFormat},       {"RGBHOffset", m.RGBHOffset},
        {"InAspect", m.InAspect},       {"InFraming", m.InFraming},       {"OutFraming", m.OutFraming},
        {"ZoomStep", m.ZoomStep},       {"HZoom", m.HZoom},               {"VZoom", m.VZoom},
        {"ZoomLock", m.ZoomLock},       {"OutPanX", m.OutPanX},           {"VFilterType", m.VFilterType},
        {"OutWinWidth", m.OutWinWidth}, {"OutWinHeight", m.OutWinHeight}, {"InTotalHInt", m.InTotalHInt},
        {"InTotalVInt", m.InTotalVInt}, {"StoredAdd1", m.StoredAdd1},     {"PanSide", s.PanSide},
        {"ComPort", s.ComPort},         {"HdOutSlow", m.HdOutSlow},       {"InPanX", m.InPanX},
    };
    return members.value(member);
}

// A mirror that differs from every default, so a default read shows.
void unusualMirror(PanelState &s)
{
    s.mirror.InFormat = QStringLiteral("12");
    s.mirror.RGBHOffset = 40;
    s.mirror.InFraming = 2;
    s.mirror.OutFraming = 2;
    s.mirror.ZoomStep = 7;
    s.mirror.HZoom = 2.5;
    s.mirror.VZoom = 2.5;
    s.mirror.ZoomLock = QStringLiteral("0");
    s.mirror.OutWinWidth = 333;
    s.mirror.OutWinHeight = 222;
    s.mirror.InTotalHInt = 800;
    s.mirror.InTotalVInt = 600;
    // PanSide "in" and ComPort 3 let the data rows show that a recall sets PanSide to "out" and
    // leaves ComPort alone; the 1920 x 1080 output raster lets the empty Mat_wo and Mat_ho rows
    // show 0 rather than the output size.
    s.PanSide = QStringLiteral("in");
    s.ComPort = 3;
    s.raster.OutWidth = 1920;
    s.raster.OutHeight = 1080;
}

} // namespace

class TestRecall : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyAndZeroColumnsReadAsTheirDefaults_data();
    void emptyAndZeroColumnsReadAsTheirDefaults();
    void roadsOfARecall_data();
    void roadsOfARecall();
    void clientNameWinsOverTheNameBox();
    void unusableValuesCostOnlyThemselves_data();
    void unusableValuesCostOnlyThemselves();
    void failingReadChangesNothing();
    void resetFindsTheFileOfTheRgbSource_data();
    void resetFindsTheFileOfTheRgbSource();
};

// Each row stores one column in file "X" and names the member it feeds. Zero reads as the default
// in some columns just as empty does: Input_Framing 0 gives InFraming 3, although unusualMirror
// had set 2.
void TestRecall::emptyAndZeroColumnsReadAsTheirDefaults_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("expected");
    const QVariant null;
    QTest::newRow("Input_Framing 0") << "Input_Framing" << QVariant(0) << "InFraming" << QVariant(3);
    QTest::newRow("Frame_Update 0") << "Frame_Update" << QVariant(0) << "OutFraming" << QVariant(1);
    QTest::newRow("Zoom_Val 0") << "Zoom_Val" << QVariant(0) << "ZoomStep" << QVariant(100.0);
    QTest::newRow("Zoom_x 0") << "Zoom_x" << QVariant(0) << "HZoom" << QVariant(1.0);
    QTest::newRow("Zoom_y empty") << "Zoom_y" << null << "VZoom" << QVariant(1.0);
    QTest::newRow("Zoom_Type empty") << "Zoom_Type" << null << "ZoomLock" << QVariant("1");
    QTest::newRow("Mat_wo empty: 0, not the output width") << "Mat_wo" << null << "OutWinWidth" << QVariant(0.0);
    QTest::newRow("Mat_ho empty: 0, not the output height") << "Mat_ho" << null << "OutWinHeight" << QVariant(0.0);
    QTest::newRow("Input_Format empty") << "Input_Format" << null << "InFormat" << QVariant("0");
    QTest::newRow("Input_Hor_Pos empty") << "Input_Hor_Pos" << null << "RGBHOffset" << QVariant(22);
    QTest::newRow("Input_Aspect empty") << "Input_Aspect" << null << "InAspect" << QVariant(1.333);
    QTest::newRow("VF_Type empty") << "VF_Type" << null << "VFilterType" << QVariant(1);
    QTest::newRow("Add_1 empty") << "Add_1" << null << "StoredAdd1" << QVariant(1);
    // An empty Add_19 reads as 0, not as the 800 unusualMirror put into InTotalHInt.
    QTest::newRow("Add_19 empty: not the screen state's total") << "Add_19" << null << "InTotalHInt" << QVariant(0);
    QTest::newRow("Add_20 stored") << "Add_20" << QVariant(625) << "InTotalVInt" << QVariant(625);
    QTest::newRow("Zoom_x stored") << "Zoom_x" << QVariant(1.75) << "HZoom" << QVariant(1.75);
    QTest::newRow("Pano stored") << "Pano" << QVariant(-12.5) << "OutPanX" << QVariant(-12.5);
    // The last two rows use an empty Pano only to have some row; they check members that the
    // stored column does not feed.
    QTest::newRow("PanSide always out") << "Pano" << null << "PanSide" << QVariant("out");
    QTest::newRow("ComPort untouched") << "Pano" << null << "ComPort" << QVariant(3);
}

void TestRecall::emptyAndZeroColumnsReadAsTheirDefaults()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, member);
    QFETCH(QVariant, expected);
    StorageRig rig;
    unusualMirror(rig.state);
    rig.insert({{"X", {{column, stored}}}});
    rig.files.recallSettingFile(QStringLiteral("X"));
    // No dialog is expected: an empty or zero column reads as its default without being reported.
    QCOMPARE(memberValue(rig.state, member), expected);
    QCOMPARE(rig.dialogs.texts(), QStringList());
}

// fromList takes the operator's road through the Open panel, otherwise recallSettingFile is called
// as a client would; events is the expected log, current the expected CurrentFileName, pano the
// OutPanX of the one pushed mirror.
void TestRecall::roadsOfARecall_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fromList");
    QTest::addColumn<bool>("client");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("current");
    QTest::addColumn<double>("pano");

    // The operator's road ends on page 0; with a client attached the "page 0" event is missing and
    // the page stays.
    const QStringList operatorRoad{"busy", "SetJvane", "File: O'Brien", "page 0", "idle"};
    QTest::newRow("operator: list, Recall, Main page") << "O'Brien" << true << false << operatorRoad
                                                        << "O'Brien" << 5.0;
    QTest::newRow("client attached: the page stays") << "O'Brien" << false << true
                                                      << QStringList{"busy", "SetJvane", "File: O'Brien", "idle"}
                                                      << "O'Brien" << 5.0;
    // "100%" matches only its own row, so the percent sign is taken literally; its Pano of 7 is
    // what is pushed.
    QTest::newRow("client's call without a client") << "100%" << false << false
                                                     << QStringList{"busy", "SetJvane", "File: 100%", "page 0", "idle"}
                                                     << "100%" << 7.0;
    // A name no row carries: one box, the unchanged mirror pushed, never shown as current.
    QTest::newRow("missing name") << "Nobody" << false << false
                                  << QStringList{"busy", "error box", "SetJvane", "page 0", "idle"} << "Before" << 0.0;
    // " A" is not trimmed before the lookup, so it misses row "A" and fails like a missing name.
    QTest::newRow("name as the client sent it, untrimmed") << " A" << false << false
                                                            << QStringList{"busy", "error box", "SetJvane", "page 0", "idle"}
                                                            << "Before" << 0.0;
}

void TestRecall::roadsOfARecall()
{
    QFETCH(QString, name);
    QFETCH(bool, fromList);
    QFETCH(bool, client);
    QFETCH(QStringList, events);
    QFETCH(QString, current);
    QFETCH(double, pano);
    StorageRig rig;
    rig.insert({{"A", {{"Pano", 1}, {"Output_Format", 12}}},
                {"O'Brien", {{"Pano", 5}, {"Output_Format", 12}}},
                {"100%", {{"Pano", 7}, {"Output_Format", 20}}}});
    rig.state.CurrentFileName = QStringLiteral("Before");
    rig.state.NetworkClientAttached = client;

    // raised starts with number 0, so the operator's road, which does not go through errorOf,
    // compares as no error.
    AppError raised(0, QString());
    if (fromList) {
        rig.files.cmdFile_Click(0);
        rig.files.openPanel().List201_Click(rig.indexOf(rig.files.openPanel().entries(), name));
        QCOMPARE(rig.files.openPanel().txt201(), name);
        QVERIFY(rig.files.openPanel().cmdRecallEnabled());
        // The log is cleared after the panel clicks, so only the events of the Recall button
        // itself are compared.
        rig.events.log.clear();
        rig.files.cmdRecall_Click();
    } else {
        // A failing name raises one error box, so an OK answer is queued for it.
        if (current == QLatin1String("Before"))
            rig.dialogs.answer(Dialogs::Answer::Ok);
        raised = errorOf([&] { rig.files.recallSettingFile(name); });
    }
    QCOMPARE(rig.events.log, events);
    // Every road pushes exactly once; for a failing name the push carries the mirror as it stood,
    // with OutPanX 0.
    QCOMPARE(rig.video.pushed.size(), 1);
    QCOMPARE(rig.video.pushed.first().OutPanX, pano);
    QCOMPARE(rig.state.CurrentFileName, current);
    if (current == QLatin1String("Before")) {
        // The box and the client's error both name the file.
        QCOMPARE(rig.dialogs.texts().size(), 1);
        QVERIFY(rig.dialogs.texts().first().contains(QStringLiteral("\"%1\"").arg(name)));
        QVERIFY(raised.description().contains(QStringLiteral("\"%1\"").arg(name)));
        // On failure the status line stays empty and CurrentFileName keeps "Before".
        QCOMPARE(rig.window.status, QString());
    } else {
        QCOMPARE(raised.number(), 0);
        QCOMPARE(rig.window.status, QStringLiteral("File: ") + name);
        // On success RecallName is the name as it was asked for.
        QCOMPARE(rig.state.RecallName, name);
    }
}

// The name box holds "A" from the list, yet recallSettingFile("B") loads B; the name passed in is
// used, not the box.
void TestRecall::clientNameWinsOverTheNameBox()
{
    StorageRig rig;
    rig.insert({{"A", {{"Pano", 1}}}, {"B", {{"Pano", 2}}}});
    rig.files.cmdFile_Click(0);
    rig.files.openPanel().List201_Click(0);
    QCOMPARE(rig.files.openPanel().txt201(), QStringLiteral("A"));
    rig.files.recallSettingFile(QStringLiteral("B"));
    QCOMPARE(rig.state.mirror.OutPanX, 2.0);
    QCOMPARE(rig.state.CurrentFileName, QStringLiteral("B"));
    // The operator's own Recall still takes the name box.
    rig.files.cmdRecall_Click();
    QCOMPARE(rig.state.mirror.OutPanX, 1.0);
    QCOMPARE(rig.state.CurrentFileName, QStringLiteral("A"));
}

// bad holds extra columns added to an otherwise good row; member and value check the first bad
// column, and box lists the expected lines of the one dialog.
void TestRecall::unusableValuesCostOnlyThemselves_data()
{
    QTest::addColumn<Row>("bad");
    QTest::addColumn<QString>("member");  // of the first bad value
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("box");
    QTest::newRow("text in a number column")
        << Row{{"Zoom_x", "wide"}} << "HZoom" << QVariant(1.0)
        << QStringList{R"(Zoom_x "wide" is not a number: 1 is used.)"};
    // Add_2 is checked against the 16-bit range, and its default 0 is what HdOutSlow takes.
    QTest::newRow("beyond 16 bits") << Row{{"Add_2", 70000}} << "HdOutSlow" << QVariant(0)
                                    << QStringList{"Add_2 70000 lies outside -32768 to 32767: 0 is used."};
    QTest::newRow("text filter type") << Row{{"VF_Type", "Peak"}} << "VFilterType" << QVariant(1)
                                      << QStringList{R"(VF_Type "Peak" is not a number: 1 is used.)"};
    QTest::newRow("framing beyond 16 bits")
        << Row{{"Input_Framing", -40000}} << "InFraming" << QVariant(3)
        << QStringList{"Input_Framing -40000 lies outside -32768 to 32767: 3 is used."};
    // Zoom_y is held to 0.25 to 8, Zoom_x in the last row to 0.1 to 8: each column has its own
    // range and its own replacement.
    QTest::newRow("a zoom the arrows never reach")
        << Row{{"Zoom_y", 9.5}} << "VZoom" << QVariant(1.0)
        << QStringList{"Zoom_y 9.5 lies outside 0.25 to 8: 1 is used."};
    // Four bad values give four lines in the given order; binary data is described by its byte
    // count rather than shown.
    QTest::newRow("several at once")
        << Row{{"Input_Hor_Pos", 70000}, {"Zoom_x", -3}, {"Pani", "left"}, {"Mat_wo", QByteArray("\0\0", 2)}}
        << "RGBHOffset" << QVariant(22)
        << QStringList{"Input_Hor_Pos 70000 lies outside -32768 to 32767: 22 is used.",
                       "Zoom_x -3 lies outside 0.1 to 8: 1 is used.", R"(Pani "left" is not a number: 0 is used.)",
                       "Mat_wo (2 bytes of binary data) is not a number: 0 is used."};
}

void TestRecall::unusableValuesCostOnlyThemselves()
{
    QFETCH(Row, bad);
    QFETCH(QString, member);
    QFETCH(QVariant, value);
    QFETCH(QStringList, box);
    StorageRig rig;
    unusualMirror(rig.state);
    // Pano 9, Output_Format 12 and Zoom_Type "0" are good values beside the bad ones and must pass
    // through unchanged.
    rig.insert({{"Bad", Row{{"Pano", 9}, {"Output_Format", 12}, {"Zoom_Type", "0"}} + bad}});
    // The one box needs one answer before the recall can return.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    // The client's call: answered once the box is closed, with no error, as the file was recalled.
    const AppError e = errorOf([&] { rig.files.recallSettingFile(QStringLiteral("Bad")); });
    QCOMPARE(e.number(), 0);
    // All lines are joined with '\n' into exactly one box, never one box per value.
    QCOMPARE(rig.dialogs.texts(), QStringList{box.join(QLatin1Char('\n'))});
    QCOMPARE(rig.dialogs.boxes().first().title, QStringLiteral("WJVANE"));
    QCOMPARE(rig.events.log, (QStringList{"busy", "SetJvane", "File: Bad", "page 0", "idle"}));
    // The good values went out with the push; the mended ones as their defaults.
    QCOMPARE(rig.video.pushed.size(), 1);
    const SettingsMirror &pushed = rig.video.pushed.first();
    QCOMPARE(pushed.OutPanX, 9.0);
    QCOMPARE(pushed.OutFormat, QStringLiteral("12"));
    QCOMPARE(pushed.ZoomLock, QStringLiteral("0"));
    QCOMPARE(memberValue(rig.state, member), value);
    QCOMPARE(rig.state.CurrentFileName, QStringLiteral("Bad"));
    QCOMPARE(rig.window.status, QStringLiteral("File: Bad"));
    // Nothing is left in state.mended once the recall has ended.
    QVERIFY(rig.state.mended.isEmpty());
}

void TestRecall::failingReadChangesNothing()
{
    StorageRig rig;
    rig.insert({{"A", {{"Pano", 1}}}});
    {
        // The query is kept in its own scope, so it is gone before the recall runs.
        QSqlQuery q(rig.connection.database());
        QVERIFY(q.exec(QStringLiteral("DROP TABLE saved")));
    }
    rig.dialogs.answer(Dialogs::Answer::Ok);
    const AppError e = errorOf([&] { rig.files.recallSettingFile(QStringLiteral("A")); });
    // A failed read is reported to the caller with a non-zero error number, after its box has been
    // answered.
    QVERIFY(e.number() != 0);
    // Nothing applied, pushed or shown; the window given back.
    QCOMPARE(rig.events.log, (QStringList{"busy", "error box", "idle"}));
    QCOMPARE(rig.video.pushed.size(), 0);
}

// Rows are searched by the stored Add_19 and Add_20 totals and by output format. The 10 below and
// above row matches Beta, because 1334 and 816 each lie 10 from 1344 and 806, and 1333 lies 11
// off, so nothing matches. A format given as the string "12" finds the same row as the number 12.
void TestRecall::resetFindsTheFileOfTheRgbSource_data()
{
    QTest::addColumn<double>("totalH");
    QTest::addColumn<double>("totalV");
    QTest::addColumn<QVariant>("outFormat");
    QTest::addColumn<QString>("found");
    // Rows in list order: "alpha" 1056 x 625 -> 12, "Beta" 1344 x 806 -> 12, "beta 2" 1344 x 806
    // -> 0, "Gamma" empty totals -> 12.
    QTest::newRow("exact totals") << 1344.0 << 806.0 << QVariant(12) << "Beta";
    QTest::newRow("10 below and above") << 1334.0 << 816.0 << QVariant("12") << "Beta";
    QTest::newRow("11 off") << 1333.0 << 806.0 << QVariant(12) << "";
    QTest::newRow("other output standard") << 1344.0 << 806.0 << QVariant(0) << "beta 2";
    QTest::newRow("first in name order without case") << 1050.0 << 620.0 << QVariant(12) << "alpha";
    // A row with empty totals is never chosen, even when the totals asked for are 0 and 0.
    QTest::newRow("empty totals never match") << 0.0 << 0.0 << QVariant(12) << "";
}

void TestRecall::resetFindsTheFileOfTheRgbSource()
{
    QFETCH(double, totalH);
    QFETCH(double, totalV);
    QFETCH(QVariant, outFormat);
    QFETCH(QString, found);
    StorageRig rig;
    rig.insert({{"Gamma", {{"Output_Format", 12}, {"Pano", 4}}},
                {"beta 2", {{"Output_Format", 0}, {"Add_19", 1344}, {"Add_20", 806}, {"Pano", 3}}},
                {"Beta", {{"Output_Format", 12}, {"Add_19", 1344}, {"Add_20", 806}, {"Pano", 2}}},
                {"alpha", {{"Output_Format", 12}, {"Add_19", 1056}, {"Add_20", 625}, {"Pano", 1}}}});
    rig.state.CurrentFileName = QStringLiteral("Before");
    // nullopt when no row matches, otherwise the name of the row that was applied.
    const std::optional<QString> name = rig.files.recallByRgbTotals(totalH, totalV, outFormat);
    QCOMPARE(name.value_or(QString()), found);
    // A miss leaves CurrentFileName at "Before" and the status line empty.
    QCOMPARE(rig.state.CurrentFileName, found.isEmpty() ? QStringLiteral("Before") : found);
    QCOMPARE(rig.window.status, found.isEmpty() ? QString() : QStringLiteral("File: ") + found);
    QCOMPARE(rig.video.pushed.size(), 0);  // the reset pushes itself
    if (!found.isEmpty()) {
        const QHash<QString, double> pano{{"alpha", 1}, {"Beta", 2}, {"beta 2", 3}};
        QCOMPARE(rig.state.mirror.OutPanX, pano.value(found));
        // The applied row is still the current one.
        QCOMPARE(rig.files.RecallSettings(), true);
        QCOMPARE(rig.state.mirror.OutPanX, pano.value(found));
    }
}

QTEST_MAIN(TestRecall)
#include "tst_storage_recall.moc"
