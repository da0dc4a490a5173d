/*
 * Checks how the module configuration is read and applied. parseSystemConfig turns a
 * "201;system.config=" reply into a bit set of module words. ReadSystemConfig queries the
 * converter over the link and keeps the last usable value in PanelState::ModuleConfig.
 * ApplyModuleConfig moves the mirrored input and output format codes to ones the modules allow,
 * and moduleConfigEffect and EnableFormatButtons report which format buttons and HD clock control
 * get a state. From the rows, RGBIN is 16, HDIN 8, SDIN 4, HDOUT 2 and SDOUT 1, so "SDIN,HDOUT"
 * gives 6.
 */
#include "LinkRig.h"

#include "link/ModuleConfig.h"
#include "support/BoxTexts.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// A reply that cannot be cut into items.
constexpr int Uncut = -1;

// Builds a reply as the converter sends it: the header, the list exactly as given (quoted only if
// the caller includes the quotes) and the closing semicolon.
QString reply(const char *list)
{
    return QStringLiteral("201;system.config=") + QLatin1String(list) + QLatin1Char(';');
}

// Returns the keys whose flag is true; QMap iterates in ascending key order, so the result is
// sorted and can be compared with the literal lists in the rows.
QList<int> enabledCodes(const QMap<int, bool> &buttons)
{
    QList<int> codes;
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
        if (it.value())
            codes += it.key();
    }
    return codes;
}

} // namespace

class TestModuleConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parseReply_data();
    void parseReply();
    void unusableAnswerKeepsTheConfiguration_data();
    void unusableAnswerKeepsTheConfiguration();
    void forcedStandards_data();
    void forcedStandards();
    void enabledButtons_data();
    void enabledButtons();
    void nonNumericStandardIsATypeMismatch();
};

// Each row pairs a raw reply text with the bit set it must parse to, or Uncut when
// parseSystemConfig must return no value.
void TestModuleConfig::parseReply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("config");
    // RGBIN 16 + SDIN 4 + HDOUT 2 = 22, the value the later test seeds as the first push's
    // configuration.
    QTest::newRow("RGBIN, SDIN, HDOUT") << reply("\"RGBIN,SDIN,HDOUT\"") << 22;
    QTest::newRow("SDIN, HDOUT") << reply("\"SDIN,HDOUT\"") << 6;
    QTest::newRow("all five") << reply("\"RGBIN,HDIN,SDIN,HDOUT,SDOUT\"") << 31;
    QTest::newRow("one") << reply("\"SDOUT\"") << 1;
    // A CR LF after the closing semicolon is tolerated: HDIN 8 + HDOUT 2 = 10.
    QTest::newRow("line end after it") << reply("\"HDIN,HDOUT\"") + "\r\n" << 10;
    // Without quotes the outer words are not matched, so only SDIN's 4 is counted.
    QTest::newRow("unquoted list loses its ends") << reply("RGBIN,SDIN,SDOUT") << 4;
    // Matching is case-sensitive: "sdin" adds nothing, leaving HDOUT's 2.
    QTest::newRow("lower case") << reply("\"sdin,HDOUT\"") << 2;
    // A blank before a word is not trimmed, so " SDIN" is not recognised and only HDOUT's 2
    // remains.
    QTest::newRow("blank in front") << reply("\"HDOUT, SDIN\"") << 2;
    // An unknown word is skipped rather than making the whole reply unusable.
    QTest::newRow("unknown word") << reply("\"HDOUT,XYZ\"") << 2;
    // Empty quotes are a usable list that names nothing (0), unlike the "header then ;" row, which
    // has no list at all.
    QTest::newRow("empty quotes") << reply("\"\"") << 0;
    // Words are combined as bits, so a repeated HDIN still adds 8 once: 8 + SDOUT 1 = 9.
    QTest::newRow("repeated word counts once") << reply("\"HDIN,HDIN,SDOUT\"") << 9;
    // Up to eight items the list is cut and the known words counted; a ninth item makes the reply
    // unusable even though HDOUT is present.
    QTest::newRow("eight items") << reply("\"A,B,C,D,E,F,G,HDOUT\"") << 2;
    QTest::newRow("nine items") << reply("\"A,B,C,D,E,F,G,H,HDOUT\"") << Uncut;
    // A missing list, missing terminator, other key, bare error code or empty text all yield no
    // value.
    QTest::newRow("header then ;") << QStringLiteral("201;system.config=;") << Uncut;
    QTest::newRow("no closing ;") << QStringLiteral("201;system.config=\"SDIN,HDOUT\"") << Uncut;
    QTest::newRow("other header") << QStringLiteral("201;system.cfg=\"SDIN,HDOUT\";") << Uncut;
    QTest::newRow("error code") << QStringLiteral("420") << Uncut;
    QTest::newRow("empty") << QString() << Uncut;
}

void TestModuleConfig::parseReply()
{
    QFETCH(QString, text);
    QFETCH(int, config);
    // value_or maps an empty result to Uncut so that parsed and failed rows share one int column.
    QCOMPARE(parseSystemConfig(text).value_or(Uncut), config);
}

// What the converter meets on the second query: an answer with the row's text, silence, a hung-up
// line, or Remote Control (ControlMode 1), where no query is sent.
enum class Second { Answer, Silence, HangUp, Remote };

void TestModuleConfig::unusableAnswerKeepsTheConfiguration_data()
{
    // A first push has read RGBIN, SDIN, HDOUT (22); the next push's query meets the row's line.
    QTest::addColumn<Second>("second");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("config");
    QTest::addColumn<int>("queries");
    // A usable answer replaces 22 with SDIN 4 + SDOUT 1 = 5; both pushes sent the query, hence 2.
    QTest::newRow("good answer") << Second::Answer << reply("\"SDIN,SDOUT\"") << 5 << 2;
    // A list with only an output module is accepted (HDOUT alone, 2).
    QTest::newRow("good answer, an output module alone") << Second::Answer << reply("\"HDOUT\"") << 2 << 2;
    QTest::newRow("no answer after a good one") << Second::Silence << QString() << 22 << 2;
    QTest::newRow("line hangs up") << Second::HangUp << QString() << 22 << 2;
    // In Remote Control the second push sends no query, so only the first is counted.
    QTest::newRow("remote control sends nothing") << Second::Remote << QString() << 22 << 1;
    QTest::newRow("garbage") << Second::Answer << QStringLiteral("\x7f#?garbage") << 22 << 2;
    QTest::newRow("done, no list") << Second::Answer << QStringLiteral("200") << 22 << 2;
    QTest::newRow("refused") << Second::Answer << QStringLiteral("420") << 22 << 2;
    QTest::newRow("list not closed") << Second::Answer << QStringLiteral("201;system.config=\"SDIN,HDOUT\"") << 22 << 2;
    QTest::newRow("nine items") << Second::Answer << reply("\"A,B,C,D,E,F,G,H,HDOUT\"") << 22 << 2;
    // A list that parses but names neither HDOUT nor SDOUT is rejected and 22 stays.
    QTest::newRow("names no output module") << Second::Answer << reply("\"RGBIN,HDIN\"") << 22 << 2;
    QTest::newRow("names no module") << Second::Answer << reply("\"\"") << 22 << 2;
    // Lower-case "sdout" is not recognised, so the list has no output module and is rejected like
    // the row above.
    QTest::newRow("output words in lower case") << Second::Answer << reply("\"SDIN,sdout\"") << 22 << 2;
}

void TestModuleConfig::unusableAnswerKeepsTheConfiguration()
{
    QFETCH(Second, second);
    QFETCH(QString, answer);
    QFETCH(int, config);
    QFETCH(int, queries);
    LinkRig rig;
    // The first push reads RGBIN, SDIN, HDOUT so that every row starts from 22.
    rig.converter.setValue(QStringLiteral("system.config"), QStringLiteral("\"RGBIN,SDIN,HDOUT\""));
    ReadSystemConfig(rig.link.line(), rig.state);
    QCOMPARE(rig.state.ModuleConfig, 22);

    switch (second) {
    case Second::Answer:
        rig.converter.setAnswer(QStringLiteral("system.config?"), answer);
        break;
    case Second::Silence:
        rig.converter.setSilent(true);
        // Answering No to the timeout box lets the read go on and return without the converter.
        rig.dialogs.answer(Dialogs::Answer::No); // go on without the converter
        break;
    case Second::HangUp:
        // The hook takes only the system.config query; returning false leaves any other line to
        // the converter's normal answers.
        rig.converter.setHook([&rig](const QString &line, QString &reply) {
            if (line != QLatin1String("system.config?"))
                return false;
            // The hang-up is queued, so it runs from the event loop after the hook returns, while
            // ReadSystemConfig is still waiting for the reply.
            QMetaObject::invokeMethod(&rig.port, [&rig] { rig.port.hangUp(); }, Qt::QueuedConnection);
            // An empty reply with true marks the line as handled without giving the read anything
            // to parse.
            reply.clear();
            return true;
        });
        break;
    case Second::Remote:
        rig.state.ControlMode = 1;
        break;
    }
    ReadSystemConfig(rig.link.line(), rig.state);

    QCOMPARE(rig.state.ModuleConfig, config);
    // Counted over both pushes, so 2 means the second push queried too.
    QCOMPARE(countOf(rig.converter.received(), QStringLiteral("system.config?")), queries);
    if (second == Second::Silence)
        QCOMPARE(rig.dialogs.boxes().value(0).text, TimeoutBoxText);
    // Only the hung-up line leaves the port closed; every other case keeps it open.
    QCOMPARE(rig.port.portOpen(), second != Second::HangUp);
}

// Each row gives a module set, the current input and output format codes, whether
// ApplyModuleConfig reports a change, and the codes it must leave behind.
void TestModuleConfig::forcedStandards_data()
{
    QTest::addColumn<int>("config");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("newIn");
    QTest::addColumn<QString>("newOut");
    // 6 = SDIN + HDOUT: input 12 moves to 0 and output 0 moves to 10, as the row name says.
    QTest::newRow("6: HD in, SD out move") << 6 << "12" << "0" << true << "0" << "10";
    // With all five modules (31), input 12 and output 1 stay, yet changes is still true.
    QTest::newRow("31 keeps digital") << 31 << "12" << "1" << true << "12" << "1";
    // Even with all five modules, an output code of 20 moves to 0 while input 20 stays.
    QTest::newRow("31 moves RGB out") << 31 << "20" << "20" << true << "20" << "0";
    // 3 (HDOUT + SDOUT) takes output 20 to 10, but 7, which adds SDIN, takes it to 0.
    QTest::newRow("3, RGB out") << 3 << "0" << "20" << true << "0" << "10";
    QTest::newRow("7, RGB out") << 7 << "0" << "20" << true << "0" << "0";
    QTest::newRow("17: SD in to RGB") << 17 << "2" << "1" << true << "20" << "1";
    QTest::newRow("17: HD in to RGB") << 17 << "15" << "12" << true << "20" << "0";
    QTest::newRow("9: RGB in to HD") << 9 << "20" << "1" << true << "10" << "1";
    QTest::newRow("9: SD in to HD") << 9 << "0" << "1" << true << "10" << "1";
    QTest::newRow("13: RGB in to SD") << 13 << "20" << "3" << true << "0" << "3";
    QTest::newRow("21: HD in to SD") << 21 << "12" << "0" << true << "0" << "0";
    QTest::newRow("26: SD in to HD") << 26 << "1" << "12" << true << "10" << "12";
    // 2 has HDOUT and no input module: input 1 is left as it is while output 3 moves to 10.
    QTest::newRow("2: no input module") << 2 << "1" << "3" << true << "1" << "10";
    // With HDIN + HDOUT (10), code 11 stays on both sides.
    QTest::newRow("1035i stays where HD is in") << 10 << "11" << "11" << true << "11" << "11";
    // Codes that fall in no class, such as 9.5 and 19.5, are left as they are, with changes still
    // true.
    QTest::newRow("outside every class") << 1 << "9.5" << "19.5" << true << "9.5" << "19.5";
    // With no output module (16) or outside 1 to 31 (0, 32, -1), nothing changes and the formats
    // stay.
    QTest::newRow("16: no output module") << 16 << "12" << "0" << false << "12" << "0";
    QTest::newRow("0") << 0 << "12" << "20" << false << "12" << "20";
    QTest::newRow("32") << 32 << "12" << "20" << false << "12" << "20";
    QTest::newRow("-1") << -1 << "12" << "20" << false << "12" << "20";
}

void TestModuleConfig::forcedStandards()
{
    QFETCH(int, config);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(bool, changes);
    QFETCH(QString, newIn);
    QFETCH(QString, newOut);
    SettingsMirror mirror;
    mirror.InFormat = in;
    mirror.OutFormat = out;

    // ApplyModuleConfig both rewrites the mirror's formats in place and returns the effect checked
    // below.
    const ModuleConfigEffect effect = ApplyModuleConfig(config, mirror);

    QCOMPARE(effect.changes, changes);
    QCOMPARE(mirror.InFormat, newIn);
    QCOMPARE(mirror.OutFormat, newOut);
    // When nothing changes, the effect carries no button states at all rather than all-off ones.
    if (!changes) {
        QVERIFY(effect.buttons.vidIn.isEmpty());
        QVERIFY(effect.buttons.vidOut.isEmpty());
        QVERIFY(!effect.buttons.hdClock.has_value());
    }
}

// Each row gives a module set, the input and output codes expected on, and the expected HD clock
// flag.
void TestModuleConfig::enabledButtons_data()
{
    QTest::addColumn<int>("config");
    QTest::addColumn<QList<int>>("inOn");
    QTest::addColumn<QList<int>>("outOn");
    QTest::addColumn<bool>("hdClock");
    // 6 = SDIN + HDOUT: SD inputs 0 to 2 and the HD outputs are on; codes 3 and 11 get a key but
    // stay off in all three rows.
    QTest::newRow("6") << 6 << QList<int>{0, 1, 2} << QList<int>{10, 12, 13, 14, 15, 16} << true;
    QTest::newRow("31") << 31 << QList<int>{0, 1, 2, 10, 12, 13, 14, 15, 16, 20}
                        << QList<int>{0, 1, 2, 10, 12, 13, 14, 15, 16} << true;
    // 17 = RGBIN + SDOUT: only input 20 is on, only SD outputs 0 to 2 are on, and the HD clock is
    // off.
    QTest::newRow("17") << 17 << QList<int>{20} << QList<int>{0, 1, 2} << false;
}

void TestModuleConfig::enabledButtons()
{
    QFETCH(int, config);
    QFETCH(QList<int>, inOn);
    QFETCH(QList<int>, outOn);
    QFETCH(bool, hdClock);
    const ModuleConfigEffect effect = moduleConfigEffect(config, "0", "0");
    // Every input button and every output button but RGB gets a state.
    QCOMPARE(effect.buttons.vidIn.keys(), (QList<int>{0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 20}));
    // Output code 20 never appears as a key, so no state is given for an RGB output button.
    QCOMPARE(effect.buttons.vidOut.keys(), (QList<int>{0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16}));
    QCOMPARE(enabledCodes(effect.buttons.vidIn), inOn);
    QCOMPARE(enabledCodes(effect.buttons.vidOut), outOn);
    // In each row the HD clock flag is set, holding the row's value.
    QCOMPARE(effect.buttons.hdClock, std::optional<bool>(hdClock));

    // A flag other than 0 and 1 leaves its group alone.
    const FormatButtonStates partial = EnableFormatButtons(1, 2, -1, 7, 0);
    // Only the groups whose flag is 0 or 1 get keys: here HD inputs 10 to 16 and SD outputs 0 to
    // 3, while hdClock stays unset.
    QCOMPARE(partial.vidIn.keys(), (QList<int>{10, 11, 12, 13, 14, 15, 16}));
    QCOMPARE(partial.vidOut.keys(), (QList<int>{0, 1, 2, 3}));
    QVERIFY(!partial.hdClock.has_value());
}

void TestModuleConfig::nonNumericStandardIsATypeMismatch()
{
    try {
        // A format code that is not numeric must throw AppError with TypeMismatch; QFAIL catches
        // the case where nothing is thrown.
        moduleConfigEffect(31, "abc", "0");
        QFAIL("a non-numeric format code must raise");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), errc::TypeMismatch);
    }
}

// GUI-less main, since this file builds no widgets.
QTEST_GUILESS_MAIN(TestModuleConfig)
#include "tst_link_moduleconfig.moc"
