/*
 * Checks the fixed facts about each video standard code and the rules built on them: family, fit
 * class, captions and readouts, what codes without a standard give, how format text becomes a
 * code, format classes read from a settings mirror, raster geometry, which framing buttons each
 * standard enables and which framing it leaves, and the HD clock rule. Most slots run once per row
 * of their _data partner. The last slot chains inputFramingRule and applyInputRaster to show that
 * a framing set by one standard stays in force for the next.
 */
#include "common/AppError.h"
#include "common/SettingsMirror.h"
#include "video/StandardRules.h"
#include "wire/VideoStandards.h"

#include <QTest>

using namespace jvane;

// Registering the two enums lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(FormatFamily)
Q_DECLARE_METATYPE(HdClockRule)

namespace {

// "FFT": Field, Frame and 3/2 enabled; "-" where disabled.
QString buttons(const FramingChoice &c)
{
    // The three flags give one character each, in order. For example, only Frame enabled gives
    // "-R-", and Field with Frame gives "FR-".
    return QString(c.enabled[0] ? 'F' : '-') + (c.enabled[1] ? 'R' : '-') + (c.enabled[2] ? '3' : '-');
}

} // namespace

class TestVideoStandards : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each name_data slot builds rows, and Qt Test runs its partner once per row, naming the row
    // in any failure.
    void formatTable_data();
    void formatTable();
    void codeWithoutStandard_data();
    void codeWithoutStandard();
    void formatCodeText_data();
    void formatCodeText();
    void standardOfFormatText_data();
    void standardOfFormatText();
    void formatClasses_data();
    void formatClasses();
    void rasterTable_data();
    void rasterTable();
    void inputFraming_data();
    void inputFraming();
    void outputFraming_data();
    void outputFraming();
    void hdClock_data();
    void hdClock();
    void fieldFramingCarriesOverToTheNextStandard();
};

void TestVideoStandards::formatTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<FormatFamily>("family");
    QTest::addColumn<int>("fitClass");
    QTest::addColumn<QString>("inCaption");
    QTest::addColumn<QString>("outRegular");
    QTest::addColumn<QString>("outSlow");
    QTest::addColumn<QString>("inReadout");
    QTest::addColumn<QString>("outReadoutSlow");
    const auto SD = FormatFamily::SD;
    const auto HD = FormatFamily::HD;
    // SD and RGB codes read the same in every caption and readout. HD codes name both rates in the
    // input caption but only one rate for output, chosen by the clock argument (0 regular, 1
    // slow), and their readouts carry an "HD " prefix.
    QTest::newRow("0") << 0 << SD << 6 << "525-NTSC" << "525-NTSC" << "525-NTSC" << "525-NTSC" << "525-NTSC";
    QTest::newRow("1") << 1 << SD << 7 << "625-PAL/OS" << "625-PAL/OS" << "625-PAL/OS" << "625-PAL/OS" << "625-PAL/OS";
    QTest::newRow("2") << 2 << SD << 7 << "625-PAL" << "625-PAL" << "625-PAL" << "625-PAL" << "625-PAL";
    QTest::newRow("3") << 3 << SD << 9 << "480p" << "480p" << "480p" << "480p" << "480p";
    QTest::newRow("10") << 10 << HD << 0 << "1080i-60/59.9" << "1080i-60" << "1080i-59.94" << "HD 1080i-60/59.9" << "HD 1080i-59.94";
    QTest::newRow("11") << 11 << HD << 1 << "1035i-60/59.9" << "1035i-60" << "1035i-59.94" << "HD 1035i-60/59.9" << "HD 1035i-59.94";
    QTest::newRow("12") << 12 << HD << 2 << "720p-60/59.9" << "720p-60" << "720p-59.94" << "HD 720p-60/59.9" << "HD 720p-59.94";
    QTest::newRow("13") << 13 << HD << 0 << "1080p-24/23.9" << "1080p-24" << "1080p-23.97" << "HD 1080p-24/23.9" << "HD 1080p-23.97";
    QTest::newRow("14") << 14 << HD << 0 << "1080p-24/23.9sf" << "1080p-24sf" << "1080p-23.97sf" << "HD 1080p-24/23.9sf" << "HD 1080p-23.97sf";
    QTest::newRow("15") << 15 << HD << 0 << "1080i-50" << "1080i-50" << "1080i-50" << "HD 1080i-50" << "HD 1080i-50";
    QTest::newRow("16") << 16 << HD << 0 << "1080p-25" << "1080p-25" << "1080p-25" << "HD 1080p-25" << "HD 1080p-25";
    QTest::newRow("20") << 20 << FormatFamily::RGB << 10 << "RGB" << "RGB" << "RGB" << "RGB" << "RGB";
}

void TestVideoStandards::formatTable()
{
    QFETCH(int, code);
    QFETCH(FormatFamily, family);
    QFETCH(int, fitClass);
    QFETCH(QString, inCaption);
    QFETCH(QString, outRegular);
    QFETCH(QString, outSlow);
    QFETCH(QString, inReadout);
    QFETCH(QString, outReadoutSlow);
    // formatAt returns a reference and raises for codes without a standard (see
    // codeWithoutStandard), so these rows list only codes that have one.
    const FormatInfo &f = formatAt(code);
    QCOMPARE(f.family, family);
    QCOMPARE(familyOf(code), family);
    QCOMPARE(f.fitClass, fitClass);
    QCOMPARE(QString::fromLatin1(f.inCaption), inCaption);
    QCOMPARE(outputCaption(code, 0), outRegular);
    QCOMPARE(outputCaption(code, 1), outSlow);
    // The readouts are optional, and value_or("?") turns a missing one into a failed compare.
    QCOMPARE(inputReadout(code).value_or("?"), inReadout);
    QCOMPARE(outputReadout(code, 1).value_or("?"), outReadoutSlow);
    // The regular output readout is derived rather than listed. For code 10, "HD " plus "1080i-60"
    // gives "HD 1080i-60"; for SD code 0 it is plain "525-NTSC".
    const QString regularReadout = (family == FormatFamily::HD ? "HD " : "") + outRegular;
    QCOMPARE(outputReadout(code, 0).value_or("?"), regularReadout);
    // The buttons the window is created with disabled: 480p and 1035i on both pages, RGB out.
    QCOMPARE(f.inEnabledAtStart, code != 3 && code != 11);
    QCOMPARE(f.outEnabledAtStart, code != 3 && code != 11 && code != 20);
}

void TestVideoStandards::codeWithoutStandard_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<FormatFamily>("family");
    // familyOf still sorts a code by its range where no standard exists: 5 counts as SD, 17 as HD,
    // 21 as RGB, and -1 as None.
    QTest::newRow("SD range, no standard") << 5 << FormatFamily::SD;
    QTest::newRow("HD range, no standard") << 17 << FormatFamily::HD;
    QTest::newRow("above RGB") << 21 << FormatFamily::RGB;
    QTest::newRow("negative") << -1 << FormatFamily::None;
}

void TestVideoStandards::codeWithoutStandard()
{
    QFETCH(int, code);
    QFETCH(FormatFamily, family);
    QCOMPARE(familyOf(code), family);
    // The lookups answer these codes with an empty result, while formatAt, which must return a
    // reference, raises instead.
    QVERIFY(!findFormat(code));
    QVERIFY(!inputReadout(code));
    QVERIFY(!outputReadout(code, 0));
    QVERIFY(!rasterRow(code));
    try {
        formatAt(code);
        QFAIL("no error for a code without a button");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), errc::SubscriptOutOfRange);
    }
}

void TestVideoStandards::formatCodeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");       // NoFormatCode: a number naming no code; 0 with error
    QTest::addColumn<bool>("wireSafe");  // fit to be copied into a block
    QTest::addColumn<int>("error");      // of formatCodeOf
    // formatCodeOf is lenient. Blanks and a whole number in decimal form still give the code, and
    // a fraction gives NoFormatCode. Empty text, text that is no number, and text with anything
    // after the number raise TypeMismatch. formatCodeText is strict: of these rows, only "10" and
    // "0" come back unchanged.
    QTest::newRow("10") << "10" << 10 << true << 0;
    QTest::newRow("0") << "0" << 0 << true << 0;
    QTest::newRow("blanks around") << " 12 " << 12 << false << 0;
    QTest::newRow("whole in decimal form") << "10.0" << 10 << false << 0;
    QTest::newRow("fraction") << "10.5" << NoFormatCode << false << 0;
    QTest::newRow("empty") << "" << 0 << false << int(errc::TypeMismatch);
    QTest::newRow("not a number") << "PAL" << 0 << false << int(errc::TypeMismatch);
    QTest::newRow("a command behind the code") << "0;reset!" << 0 << false << int(errc::TypeMismatch);
}

void TestVideoStandards::formatCodeText()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(bool, wireSafe);
    QFETCH(int, error);
    try {
        // Reaching the next line means nothing was raised, so the row must expect no error. A
        // raise must carry exactly the row's error number.
        QCOMPARE(formatCodeOf(text), code);
        QCOMPARE(error, 0);
    } catch (const AppError &e) {
        QCOMPARE(e.number(), error);
    }
    try {
        // The jvane:: qualifier is needed because this slot's own name, formatCodeText, hides the
        // free function inside the class.
        QCOMPARE(jvane::formatCodeText(text), text);
        QVERIFY(wireSafe);
    } catch (const AppError &e) {
        QVERIFY(!wireSafe);
        QCOMPARE(e.number(), errc::TypeMismatch);
    }
}

void TestVideoStandards::standardOfFormatText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // -1: names no standard
    // standardOf answers with an optional code. Every bad input here, including a fraction, a code
    // without a standard, "1e300", "inf" and "nan", comes back empty and so reads as -1.
    QTest::newRow("plain") << "20" << 20;
    QTest::newRow("blanks around") << " 12 " << 12;
    QTest::newRow("decimal form of a whole code") << "10.0" << 10;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("fraction") << "20.5" << -1;
    QTest::newRow("code without a standard") << "5" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("beyond any code") << "1e300" << -1;
    QTest::newRow("Inf") << "inf" << -1;
    QTest::newRow("NaN") << "nan" << -1;
    QTest::newRow("text") << "RGB" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestVideoStandards::standardOfFormatText()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    // Never raises: every reader of a stored or answered format asks this one question.
    QCOMPARE(standardOf(text).value_or(-1), code);
    // namesStandard with the RGB code is true only for the "20" row. Blanked or decimal forms of
    // other codes, empty text and words all give false.
    QCOMPARE(namesStandard(text, RgbFormatCode), code == RgbFormatCode);
}

void TestVideoStandards::formatClasses_data()
{
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<QString>("outFormat");
    QTest::addColumn<int>("inClass");
    QTest::addColumn<int>("outClass");
    QTest::addColumn<int>("error");
    // The caller passes 5 and 5 (a class no code gives), so "left unchanged" shows.
    QTest::newRow("525 to 1080i") << "0" << "10" << 6 << 0 << 0;
    QTest::newRow("625/OS to 1035i") << "1" << "11" << 7 << 1 << 0;
    QTest::newRow("625 to 720p") << "2" << "12" << 7 << 2 << 0;
    QTest::newRow("1080p-24 to 480p") << "13" << "3" << 0 << 9 << 0;
    QTest::newRow("1080p-24sf to 1080i-50") << "14" << "15" << 0 << 0 << 0;
    // RGB output still yields class 10, though the row name places it outside the fit table.
    QTest::newRow("1080p-25 to RGB: 10, outside the fit table") << "16" << "20" << 0 << 10 << 0;
    QTest::newRow("RGB in") << "20" << "0" << 10 << 6 << 0;
    // Neither 5 nor 17 has a standard, so both classes keep the caller's 5 and nothing is raised.
    QTest::newRow("no standard leaves the class") << "5" << "17" << 5 << 5 << 0;
    QTest::newRow("input not a number") << "x" << "0" << 5 << 5 << int(errc::TypeMismatch);
    // The input is handled before the output. Here the input class is already 6 when the empty
    // output text raises, while in the row above the input raises first and neither class changes.
    QTest::newRow("output not a number, input done") << "0" << "" << 6 << 5 << int(errc::TypeMismatch);
}

void TestVideoStandards::formatClasses()
{
    QFETCH(QString, inFormat);
    QFETCH(QString, outFormat);
    QFETCH(int, inClass);
    QFETCH(int, outClass);
    QFETCH(int, error);
    // Only InFormat and OutFormat are set. GetFormatClasses reads the format text from the mirror
    // and writes the classes through the two int references.
    SettingsMirror m;
    m.InFormat = inFormat;
    m.OutFormat = outFormat;
    int in = 5;
    int out = 5;
    try {
        GetFormatClasses(m, in, out);
        QCOMPARE(error, 0);
    } catch (const AppError &e) {
        QCOMPARE(e.number(), error);
    }
    QCOMPARE(in, inClass);
    QCOMPARE(out, outClass);
}

void TestVideoStandards::rasterTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("fieldLines");
    QTest::addColumn<double>("frameLines");
    QTest::addColumn<double>("aspect");
    // Interlaced codes carry half their frame lines per field (525: 243 of 486; 1080i: 540 of
    // 1080). Progressive codes such as 480p and 720p carry the same count for both.
    QTest::newRow("0") << 0 << 720.0 << 486.0 << 243.0 << 486.0 << 1.33333;
    QTest::newRow("1") << 1 << 720.0 << 576.0 << 288.0 << 576.0 << 1.33333;
    QTest::newRow("2") << 2 << 720.0 << 576.0 << 288.0 << 576.0 << 1.33333;
    QTest::newRow("3") << 3 << 720.0 << 480.0 << 480.0 << 480.0 << 1.33333;
    QTest::newRow("10") << 10 << 1920.0 << 1080.0 << 540.0 << 1080.0 << 1.77778;
    QTest::newRow("11") << 11 << 1920.0 << 1080.0 << 540.0 << 1080.0 << 1.77778;
    QTest::newRow("12") << 12 << 1280.0 << 720.0 << 720.0 << 720.0 << 1.77778;
    QTest::newRow("13") << 13 << 1920.0 << 1080.0 << 1080.0 << 1080.0 << 1.77778;
    QTest::newRow("14") << 14 << 1920.0 << 1080.0 << 1080.0 << 1080.0 << 1.77778;
    QTest::newRow("15") << 15 << 1920.0 << 1080.0 << 540.0 << 1080.0 << 1.77778;
    QTest::newRow("16") << 16 << 1920.0 << 1080.0 << 1080.0 << 1080.0 << 1.77778;
    // No row: the raster stays as it was (the sentinel values below).
    QTest::newRow("20, RGB") << 20 << -1.0 << -1.0 << -1.0 << -1.0 << -1.0;
    QTest::newRow("4, no standard") << 4 << -1.0 << -1.0 << -1.0 << -1.0 << -1.0;
    QTest::newRow("17, no standard") << 17 << -1.0 << -1.0 << -1.0 << -1.0 << -1.0;
}

void TestVideoStandards::rasterTable()
{
    QFETCH(int, code);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, fieldLines);
    QFETCH(double, frameLines);
    QFETCH(double, aspect);
    // Every framing from 0 to 3 is tried, and only framing 1 (Field) takes the field-line count.
    // For example, code 0 gives 243 lines at framing 1 and 486 at 0, 2 and 3.
    for (int framing = 0; framing <= 3; ++framing) {
        const QByteArray where = "framing " + QByteArray::number(framing);
        // All seven fields start at -1. For a code with no raster row, both calls must return
        // false and leave every field at -1, which matches the expected value built from the -1
        // columns.
        RasterGeometry r{-1, -1, -1, -1, -1, -1, -1};
        QCOMPARE(applyInputRaster(r, code, framing), width > 0);
        QCOMPARE(applyOutputRaster(r, code), width > 0);
        const double lines = framing == 1 ? fieldLines : frameLines;
        // Exact comparisons: the aspects are the decimal constants, not 4/3 or 16/9.
        const RasterGeometry expected{width, height, lines, aspect, width, height, aspect};
        QVERIFY2(r == expected, where.constData());
    }
}

void TestVideoStandards::inputFraming_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("framing");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<int>("result");
    // Each row gives the buttons the input page enables and the framing left afterwards. An
    // enabled framing is kept, 3/2 falls back to Frame where only Field and Frame are enabled,
    // 1080p-24 and 1080p-25 turn 3/2 or Frame into Field, framing 0 on 625 becomes Frame, and RGB
    // allows Frame only.
    QTest::newRow("525 keeps 3/2") << 0 << 3 << "FR3" << 3;
    QTest::newRow("480p keeps 3/2") << 3 << 3 << "FR3" << 3;
    QTest::newRow("1080i-60 keeps Field") << 10 << 1 << "FR3" << 1;
    QTest::newRow("1035i keeps 3/2") << 11 << 3 << "FR3" << 3;
    QTest::newRow("720p keeps 3/2") << 12 << 3 << "FR3" << 3;
    QTest::newRow("1080p-24 sets Field") << 13 << 3 << "F--" << 1;
    QTest::newRow("1080p-25 sets Field") << 16 << 2 << "F--" << 1;
    QTest::newRow("1080p-24sf 3/2 to Frame") << 14 << 3 << "FR-" << 2;
    QTest::newRow("1080p-24sf keeps Field") << 14 << 1 << "FR-" << 1;
    QTest::newRow("1080i-50 3/2 to Frame") << 15 << 3 << "FR-" << 2;
    QTest::newRow("625/OS 3/2 to Frame") << 1 << 3 << "FR-" << 2;
    QTest::newRow("625 keeps Field") << 2 << 1 << "FR-" << 1;
    QTest::newRow("625 with framing 0 to Frame") << 2 << 0 << "FR-" << 2;
    QTest::newRow("RGB Frame only") << 20 << 1 << "-R-" << 2;
    QTest::newRow("no standard keeps") << 5 << 3 << "FR3" << 3;
}

void TestVideoStandards::inputFraming()
{
    QFETCH(int, code);
    QFETCH(int, framing);
    QFETCH(QString, buttons);
    QFETCH(int, result);
    const FramingChoice c = inputFramingRule(code, framing);
    QCOMPARE(::buttons(c), buttons);
    QCOMPARE(c.framing, result);
}

void TestVideoStandards::outputFraming_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("framing");
    QTest::addColumn<bool>("rgbInput");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<int>("result");
    // RGB input narrows most outputs to Frame only, but 1080p-24 and 1080p-25 still allow Field
    // alone. Outputs offering Field and Frame move Field to Frame once rgbInput is true: 1080i-50
    // keeps Field without RGB input but gives Frame with it.
    QTest::newRow("525 keeps 3/2") << 0 << 3 << false << "FR3" << 3;
    QTest::newRow("720p keeps 3/2") << 12 << 3 << false << "FR3" << 3;
    QTest::newRow("1080p-24 Field") << 13 << 2 << false << "F--" << 1;
    QTest::newRow("1080p-24sf 3/2 to Frame") << 14 << 3 << false << "FR-" << 2;
    QTest::newRow("1080i-50 keeps Field") << 15 << 1 << false << "FR-" << 1;
    QTest::newRow("625 3/2 to Frame") << 2 << 3 << false << "FR-" << 2;
    QTest::newRow("no standard keeps") << 7 << 3 << false << "FR3" << 3;
    QTest::newRow("RGB in, 525: Frame only") << 0 << 1 << true << "-R-" << 2;
    QTest::newRow("RGB in, 1080i-60: Frame only") << 10 << 3 << true << "-R-" << 2;
    QTest::newRow("RGB in, RGB out: Frame only") << 20 << 1 << true << "-R-" << 2;
    QTest::newRow("RGB in, 1080p-24: Field again") << 13 << 2 << true << "F--" << 1;
    QTest::newRow("RGB in, 1080p-25: Field again") << 16 << 3 << true << "F--" << 1;
    QTest::newRow("RGB in, 1080p-24sf") << 14 << 1 << true << "FR-" << 2;
    QTest::newRow("RGB in, 625/OS") << 1 << 1 << true << "FR-" << 2;
    QTest::newRow("RGB in, 1080i-50") << 15 << 1 << true << "FR-" << 2;
}

void TestVideoStandards::outputFraming()
{
    QFETCH(int, code);
    QFETCH(int, framing);
    QFETCH(bool, rgbInput);
    QFETCH(QString, buttons);
    QFETCH(int, result);
    const FramingChoice c = outputFramingRule(code, framing, rgbInput);
    QCOMPARE(::buttons(c), buttons);
    QCOMPARE(c.framing, result);
}

void TestVideoStandards::hdClock_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<HdClockRule>("rule");
    // Rows are named by their code. SD codes, RGB and the codes without a standard (5, 17) leave
    // the clock unchanged, codes 10 to 14 enable it, and 1080i-50 and 1080p-25 get
    // RegularThenDisabled.
    for (int code : {0, 1, 2, 3, 20, 5, 17})
        QTest::addRow("%d", code) << code << HdClockRule::Unchanged;
    for (int code : {10, 11, 12, 13, 14})
        QTest::addRow("%d", code) << code << HdClockRule::Enabled;
    for (int code : {15, 16})
        QTest::addRow("%d", code) << code << HdClockRule::RegularThenDisabled;
}

void TestVideoStandards::hdClock()
{
    QFETCH(int, code);
    QFETCH(HdClockRule, rule);
    QCOMPARE(hdClockRule(code), rule);
    // The two clock captions do not depend on the code, so every row checks them again.
    QCOMPARE(hdClockCaption(0), QStringLiteral("1.000 - regular"));
    QCOMPARE(hdClockCaption(1), QStringLiteral("1.001 - slow"));
}

void TestVideoStandards::fieldFramingCarriesOverToTheNextStandard()
{
    // 1080p-24 in sets Field; 525-NTSC afterwards keeps it, so "in.h" carries 243 lines.
    int framing = 3;
    // As in the "1080p-24 sets Field" row, framing 3 becomes 1 here.
    framing = inputFramingRule(13, framing).framing;
    RasterGeometry r;
    // The 525 raster is applied with the framing left by 1080p-24, before 525's own rule runs, so
    // the Field line count is what reaches InLines.
    QVERIFY(applyInputRaster(r, 0, framing));
    framing = inputFramingRule(0, framing).framing;
    QCOMPARE(framing, 1);
    QCOMPARE(r.InLines, 243.0);
}

QTEST_GUILESS_MAIN(TestVideoStandards)
#include "tst_video_standards.moc"
