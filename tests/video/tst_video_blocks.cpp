/*
 * Checks the text of the command blocks built from a PanelState: the format block, the full
 * settings block, the RGB input block, the zoom and zoom-window blocks and the input window block.
 * Each block is a Do/{...}! line of name=value items ended by semicolons. The helpers below either
 * pick one item's value out of a block or assert that a builder throws an AppError with a given
 * number. A fixed 525-line to 1080i state is the base that most slots alter. The slots pin how
 * numbers are written, including under a decimal-comma locale, and check that values which are not
 * numbers make the builders throw.
 */
#include "common/AppError.h"
#include "common/PanelState.h"
#include "wire/CommandBlocks.h"

#include <QLocale>
#include "support/CommaLocale.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace jvane;

namespace {

// 525-NTSC in with framing Frame, 1080i-60 out, native aspects, no zoom, pans centred, the
// full output window, both filters Roll-Off at strength 0.
PanelState ntscTo1080()
{
    PanelState s;
    s.mirror.InFormat = QStringLiteral("0");
    s.mirror.OutFormat = QStringLiteral("10");
    s.mirror.InFraming = 2;
    s.mirror.InAspect = 1.33333;
    s.mirror.OutAspect = 1.77778;
    s.mirror.OutWinWidth = 1920;
    s.mirror.OutWinHeight = 1080;
    // Type 1 at strength 0 appears in the blocks as choice 1 and filter 90; the filter value is 90
    // plus twice the strength, so -10 gives 70 and 10 gives 110.
    s.mirror.VFilterType = 1;
    s.mirror.HFilterType = 1;
    s.mirror.VFilterValue = 0;
    s.mirror.HFilterValue = 0;
    // The settings block's in.w=720 and in.h=486 come from this raster.
    s.raster = RasterGeometry{720, 486, 486, 1.33333, 1920, 1080, 1.77778};
    s.ConvZoom = 1;
    s.ConvVScale = 1;
    return s;
}

// The value of one item in a block line.
QString item(const QString &block, const QString &name)
{
    for (const QChar before : {QLatin1Char('{'), QLatin1Char(';')}) {
        const QString key = before + name + QLatin1Char('=');
        const qsizetype at = block.indexOf(key);
        if (at >= 0) {
            const qsizetype start = at + key.size();
            return block.mid(start, block.indexOf(QLatin1Char(';'), start) - start);
        }
    }
    return QStringLiteral("<missing>");
}

// Passes only when build throws an AppError carrying the given number; a normal return fails the
// test, and any other exception passes through uncaught.
void expectError(const std::function<void()> &build, int error)
{
    try {
        build();
        QFAIL("the builder did not raise");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), error);
    }
}

} // namespace

class TestCommandBlocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void formatBlock_data();
    void formatBlock();
    void formatBlockRefusesCodesThatAreNoNumber_data();
    void formatBlockRefusesCodesThatAreNoNumber();
    void settingsBlock();
    void settingsBlockValueForms_data();
    void settingsBlockValueForms();
    void settingsBlockKeepsThePointUnderACommaLocale();
    void rgbInputBlock();
    void rgbInputBlockBeforeTheTotals();
    void zoomBlocks();
    void inputWindowBlockUsesTheLastDigitalLines();
    void filterValues_data();
    void filterValues();
    void filterTextThatIsNoNumberRaises_data();
    void filterTextThatIsNoNumberRaises();
};

// Runs after each test function and resets the default locale to C, so a locale change cannot
// reach the next test.
void TestCommandBlocks::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

// The codes and the slow flag are copied into the block in the order in.format, out.format,
// hdout.slow, and the slow flag is not checked against the output.
void TestCommandBlocks::formatBlock_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("slow");
    QTest::addColumn<QString>("block");
    QTest::newRow("525 to 1080i, regular") << "0" << "10" << 0 << "Do/{in.format=0;out.format=10;hdout.slow=0;}!";
    QTest::newRow("slow clock with an SD output, sent as is") << "20" << "2" << 1
                                                               << "Do/{in.format=20;out.format=2;hdout.slow=1;}!";
}

void TestCommandBlocks::formatBlock()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(int, slow);
    QFETCH(QString, block);
    SettingsMirror m;
    m.InFormat = in;
    m.OutFormat = out;
    m.HdOutSlow = slow;
    QCOMPARE(BuildFormatBlock(m), block);
}

// Format codes must be whole numbers: text, an empty code, a fraction, and a code holding a ';'
// that would add another item all throw TypeMismatch.
void TestCommandBlocks::formatBlockRefusesCodesThatAreNoNumber_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("text") << "PAL" << "10";
    QTest::newRow("empty output") << "0" << "";
    QTest::newRow("an item smuggled in") << "0;out.genlock=1" << "10";
    QTest::newRow("fraction") << "0" << "10.5";
}

void TestCommandBlocks::formatBlockRefusesCodesThatAreNoNumber()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    SettingsMirror m;
    m.InFormat = in;
    m.OutFormat = out;
    expectError([&] { BuildFormatBlock(m); }, errc::TypeMismatch);
}

void TestCommandBlocks::settingsBlock()
{
    // With both pans at 0 the x items read -6, since in.x and out.x are the pans less 6, while the
    // y items carry the pans as they are.
    QCOMPARE(BuildSettingsBlock(ntscTo1080()),
             QStringLiteral("Do/{in.aspect=1.33333;out.aspect=1.77778;conv.zoom=1;conv.vscale=1;in.x=-6;in.y=0;"
                            "out.x=-6;out.y=0;out.w=1920;out.xm=0;out.h=1080;out.ym=0;in.w=720;in.xm=0;in.h=486;"
                            "in.ym=0;conv.vchoice=1;conv.vfilter=90;conv.hchoice=1;conv.hfilter=90;}!"));
}

void TestCommandBlocks::settingsBlockValueForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("zoom below 1 keeps its 0") << "conv.zoom" << "0.75";
    // 1/1.01 is written to 15 significant digits.
    QTest::newRow("vscale at 15 digits") << "conv.vscale" << "0.99009900990099";
    QTest::newRow("in.x is the pan less 6") << "in.x" << "234";
    QTest::newRow("in.y negative as is") << "in.y" << "-59";
    QTest::newRow("out.x of -240") << "out.x" << "-246";
    QTest::newRow("odd window") << "out.w" << "1917.5";
    QTest::newRow("field lines") << "in.h" << "243";
    QTest::newRow("aspect 1.7778 kept") << "out.aspect" << "1.7778";
}

void TestCommandBlocks::settingsBlockValueForms()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    PanelState s = ntscTo1080();
    s.ConvZoom = 0.75;
    s.ConvVScale = 1 / 1.01;
    s.mirror.InPanX = 240;
    s.mirror.InPanY = -59;
    s.mirror.OutPanX = -240;
    s.mirror.OutWinWidth = 1917.5;
    s.mirror.OutAspect = 1.7778;
    s.raster.InLines = 243;
    // One block built from all the changed values serves every row, and each row checks one item.
    const QString block = BuildSettingsBlock(s);
    QCOMPARE(item(block, name), value);
    // Items are packed with no spaces, and the block keeps its Do/{ opening and ;}! closing
    // whatever the values.
    QVERIFY(!block.contains(QLatin1Char(' ')));
    QVERIFY(block.startsWith(QLatin1String("Do/{")) && block.endsWith(QLatin1String(";}!")));
}

// The same state is built under the C locale and under a decimal-comma locale, and the two blocks
// must match character for character.
void TestCommandBlocks::settingsBlockKeepsThePointUnderACommaLocale()
{
    PanelState s = ntscTo1080();
    // 1.33333/1.01 has more digits than are written, giving 1.32012871287129 at 15 significant
    // digits, and a pan of 100.5 gives in.x 94.5, so both need a decimal point.
    s.mirror.InAspect = 1.33333 / 1.01;
    s.mirror.InPanX = 100.5;
    const QString underC = BuildSettingsBlock(s);
    test::CommaLocale german;
    // QVERIFY2 makes a machine without such a locale fail with a message instead of passing
    // without the locale in force.
    QVERIFY2(german.active(), "a decimal-comma locale could not be set up");
    const QString block = BuildSettingsBlock(s);
    QCOMPARE(block, underC);
    QCOMPARE(item(block, "in.aspect"), QStringLiteral("1.32012871287129"));
    QCOMPARE(item(block, "in.x"), QStringLiteral("94.5"));
    QVERIFY(!block.contains(QLatin1Char(',')));
}

void TestCommandBlocks::rgbInputBlock()
{
    PanelState s = ntscTo1080();
    s.mirror.InFormat = QStringLiteral("20");
    s.mirror.RGBHOffset = 22;
    s.mirror.RGBVOffset = 20;
    // The expected values fit the horizontal total less 2 split by the offset as a percentage:
    // with 1344 and 22, in.nh is 1342 × 0.78 = 1046.76 and in.nho is 1342 × 0.22 = 295.24.
    // Vertically, in.nv is the total less the offset, 806 − 20 = 786, and in.nvo is the offset.
    s.InTotalH = 1344;
    s.InTotalV = 806;
    // InWidth and InLines play no part: the window comes from the offsets and the totals.
    s.raster.InWidth = 999;
    s.raster.InLines = 777;
    // in.w and in.h repeat in.nh and in.nv, and the window part that follows carries in.xm and
    // in.ym but no second in.w or in.h.
    QCOMPARE(BuildRGBInputBlock(s),
             QStringLiteral("Do/{in.nh=1046.76;in.nho=295.24;in.w=1046.76;in.nv=786;in.nvo=20;in.h=786;"
                            "in.aspect=1.33333;out.aspect=1.77778;conv.zoom=1;conv.vscale=1;in.x=-6;in.y=0;"
                            "out.x=-6;out.y=0;out.w=1920;out.xm=0;out.h=1080;out.ym=0;in.xm=0;in.ym=0;"
                            "conv.vchoice=1;conv.vfilter=90;conv.hchoice=1;conv.hfilter=90;}!"));
}

// With the totals still 0 the same relations give negative sizes, which the builder writes as they
// come: (0 − 2) × 0.78 = -1.56, (0 − 2) × 0.22 = -0.44 and 0 − 20 = -20.
void TestCommandBlocks::rgbInputBlockBeforeTheTotals()
{
    PanelState s = ntscTo1080();
    s.mirror.RGBHOffset = 22;
    s.mirror.RGBVOffset = 20;
    s.InTotalH = 0;
    s.InTotalV = 0;
    const QString block = BuildRGBInputBlock(s);
    QCOMPARE(item(block, "in.nh"), QStringLiteral("-1.56"));
    QCOMPARE(item(block, "in.w"), QStringLiteral("-1.56"));
    QCOMPARE(item(block, "in.nho"), QStringLiteral("-0.44"));
    QCOMPARE(item(block, "in.nv"), QStringLiteral("-20"));
    QCOMPARE(item(block, "in.h"), QStringLiteral("-20"));
    QCOMPARE(item(block, "in.nvo"), QStringLiteral("20"));
}

void TestCommandBlocks::zoomBlocks()
{
    PanelState s = ntscTo1080();
    s.ConvZoom = 2;
    s.ConvVScale = 0.5;
    s.mirror.InPanX = 100;
    s.mirror.InPanY = -20;
    // The zoom block carries only the zoom, the vscale and the two pans, with in.x being 100 less
    // 6.
    QCOMPARE(BuildZoomBlock(s), QStringLiteral("Do/{conv.zoom=2;conv.vscale=0.5;in.x=94;in.y=-20;out.x=-6;out.y=0;}!"));
    s.mirror.OutWinLeft = 10;
    s.mirror.OutWinWidth = 1900;
    s.mirror.OutWinTop = 4;
    s.mirror.OutWinHeight = 1072;
    // The zoom window block adds the output window: out.w and out.h are its width and height, and
    // out.xm and out.ym are its left and top.
    QCOMPARE(BuildZoomWindowBlock(s),
             QStringLiteral("Do/{conv.zoom=2;conv.vscale=0.5;in.x=94;in.y=-20;out.x=-6;out.y=0;"
                            "out.w=1900;out.xm=10;out.h=1072;out.ym=4;}!"));
}

void TestCommandBlocks::inputWindowBlockUsesTheLastDigitalLines()
{
    // With RGB in force the raster keeps the lines of the standard chosen before.
    PanelState s = ntscTo1080();
    s.mirror.InFormat = QStringLiteral("20");
    s.raster.InWidth = 1046.76;
    s.raster.InLines = 243;
    s.mirror.VFilterType = 3;
    s.mirror.VFilterValue = -10;
    s.mirror.HFilterType = 0;
    s.mirror.HFilterValue = 10;
    // Type 3 at -10 gives 70 and type 0 at 10 gives 110, as 90 plus twice the strength.
    QCOMPARE(BuildInputWindowBlock(s),
             QStringLiteral("Do/{in.w=1046.76;in.xm=0;in.h=243;in.ym=0;"
                            "conv.vchoice=3;conv.vfilter=70;conv.hchoice=0;conv.hfilter=110;}!"));
}

// Type and strength are stored as variants: numbers of any width, doubles, numeric text with
// blanks and an empty variant (taken as 0) are all accepted, and a fraction carries through, so
// 2.25 gives 94.5.
void TestCommandBlocks::filterValues_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QVariant>("strength");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("filter");
    QTest::newRow("-10") << QVariant(2) << QVariant(-10) << "2" << "70";
    QTest::newRow("10") << QVariant(3) << QVariant(10) << "3" << "110";
    QTest::newRow("16-bit") << QVariant::fromValue(qint16(0)) << QVariant::fromValue(qint16(-3)) << "0" << "84";
    QTest::newRow("empty counts as 0") << QVariant() << QVariant() << "0" << "90";
    QTest::newRow("whole double") << QVariant(1.0) << QVariant(5.0) << "1" << "100";
    QTest::newRow("fractional strength") << QVariant(1) << QVariant(2.25) << "1" << "94.5";
    QTest::newRow("numeric text") << QVariant(QStringLiteral("2")) << QVariant(QStringLiteral("3")) << "2" << "96";
    QTest::newRow("text with blanks") << QVariant(QStringLiteral(" 1 ")) << QVariant(QStringLiteral(" -1")) << "1" << "88";
    // A whole strength too large for whole-number arithmetic goes on as a number, as variant
    // arithmetic does, instead of wrapping round to a negative value.
    QTest::newRow("whole strength beyond 64 bits when doubled")
        << QVariant(1) << QVariant::fromValue(qint64(1) << 62) << "1" << "9.22337203685478E+18";
    // The minimum qint64 doubled is -2^64, written with 90 added as -1.84467440737096E+19 in
    // exponent form with 15 significant digits.
    QTest::newRow("most negative whole strength")
        << QVariant(1) << QVariant::fromValue(std::numeric_limits<qint64>::min()) << "1" << "-1.84467440737096E+19";
}

void TestCommandBlocks::filterValues()
{
    QFETCH(QVariant, type);
    QFETCH(QVariant, strength);
    QFETCH(QString, choice);
    QFETCH(QString, filter);
    PanelState s = ntscTo1080();
    s.mirror.VFilterType = type;
    s.mirror.VFilterValue = strength;
    s.mirror.HFilterType = type;
    s.mirror.HFilterValue = strength;
    // All three builders that carry filter items must agree on them.
    for (const QString &block : {BuildSettingsBlock(s), BuildRGBInputBlock(s), BuildInputWindowBlock(s)}) {
        QCOMPARE(item(block, "conv.vchoice"), choice);
        QCOMPARE(item(block, "conv.vfilter"), filter);
        QCOMPARE(item(block, "conv.hchoice"), choice);
        QCOMPARE(item(block, "conv.hfilter"), filter);
    }
}

// Text that is no number, or a number followed by another item, makes each of the three builders
// throw TypeMismatch.
void TestCommandBlocks::filterTextThatIsNoNumberRaises_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QVariant>("strength");
    QTest::newRow("strength") << QVariant(1) << QVariant(QStringLiteral("soft"));
    QTest::newRow("type with an item behind") << QVariant(QStringLiteral("1;out.genlock=1")) << QVariant(0);
}

void TestCommandBlocks::filterTextThatIsNoNumberRaises()
{
    QFETCH(QVariant, type);
    QFETCH(QVariant, strength);
    PanelState s = ntscTo1080();
    s.mirror.HFilterType = type;
    s.mirror.HFilterValue = strength;
    expectError([&] { BuildSettingsBlock(s); }, errc::TypeMismatch);
    expectError([&] { BuildRGBInputBlock(s); }, errc::TypeMismatch);
    expectError([&] { BuildInputWindowBlock(s); }, errc::TypeMismatch);
}

// Runs the slots without a GUI; the moc include belongs to the Q_OBJECT class declared in this
// file.
QTEST_GUILESS_MAIN(TestCommandBlocks)
#include "tst_video_blocks.moc"
