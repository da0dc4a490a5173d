#include "common/AppError.h"
#include "ui/WidgetColors.h"
#include "common/Numbers.h"
#include "support/CommaLocale.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <cmath>
#include <string_view>

using namespace jvane;

class TestNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numberTextGeneralFormat_data();
    void numberTextGeneralFormat();
    void numberTextIgnoresDecimalCommaLocale_data();
    void numberTextIgnoresDecimalCommaLocale();
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void int16Conversion_data();
    void int16Conversion();
    void divisionByZeroRaises();
    void badNumbersRaise_data();
    void badNumbersRaise();
    void variantText_data();
    void variantText();
    void colourTexts_data();
    void colourTexts();
    void badColourTextsRaise_data();
    void badColourTextsRaise();
};

void TestNumbers::numberTextGeneralFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Exponent form is used below 1E-4 and from 1E15 up, with a sign and at least two exponent
    // digits. So 0.00001 gives "1E-05", while 999999999999999 stays fixed.
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("three quarters") << 0.75 << "0.75";
    QTest::newRow("negative fraction") << -0.75 << "-0.75";
    QTest::newRow("aspect") << 1.33333 << "1.33333";
    // 1.33333/1.01 is 1.320128712871287…; the fifteenth digit 8 rounds up on the following 7.
    QTest::newRow("15 significant digits") << 1.33333 / 1.01 << "1.32012871287129";
    // The double product lies a hair off 1046.76, and rounding to 15 digits removes the excess.
    // Likewise 0.1+0.2 gives "0.3".
    QTest::newRow("binary noise rounded away") << (1 - 0.22) * 1342 << "1046.76";
    QTest::newRow("whole") << 720.0 << "720";
    QTest::newRow("negative whole") << -6.0 << "-6";
    QTest::newRow("small exponent") << 0.00001 << "1E-05";
    QTest::newRow("smallest fixed") << 0.0001 << "0.0001";
    QTest::newRow("large exponent") << 1.5E16 << "1.5E+16";
    QTest::newRow("exponent threshold") << 1E15 << "1E+15";
    QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
    QTest::newRow("negative small") << -0.000012345 << "-1.2345E-05";
    QTest::newRow("rounds at 15") << 0.1 + 0.2 << "0.3";
    QTest::newRow("three digit exponent") << 1.25e-100 << "1.25E-100";
}

void TestNumbers::numberTextGeneralFormat()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(numberText(value), text);
}

void TestNumbers::numberTextIgnoresDecimalCommaLocale_data()
{
    numberTextGeneralFormat_data();
}

void TestNumbers::numberTextIgnoresDecimalCommaLocale()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    test::CommaLocale german;
    QVERIFY2(german.active(), "a decimal-comma locale could not be set up");
    QCOMPARE(std::localeconv()->decimal_point, std::string_view(","));
    QCOMPARE(numberText(value), text);
    QCOMPARE(jvane::variantText(QVariant(value)), text);
    QCOMPARE(toDouble(text), value == 0.0 ? 0.0 : QString(text).toDouble());
    QCOMPARE(roundHalfEven(2.675, 2), 2.68);
}

void TestNumbers::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    // Exact halves go to the even neighbour in both signs: 2.5 gives 2, -3.5 gives -4.
    QTest::newRow("0.5") << 0.5 << 0 << 0.0;
    QTest::newRow("1.5") << 1.5 << 0 << 2.0;
    QTest::newRow("2.5") << 2.5 << 0 << 2.0;
    QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
    QTest::newRow("-3.5") << -3.5 << 0 << -4.0;
    QTest::newRow("2.6") << 2.6 << 0 << 3.0;
    QTest::newRow("1.2345 to 3") << 1.2345 << 3 << 1.234;
    QTest::newRow("1.2355 to 3") << 1.2355 << 3 << 1.236;
    // The stored double lies just below 2.675, yet 2.68 is expected, so the half is judged on the
    // value as written. 0.125 gives 0.12 because 2 is even.
    QTest::newRow("2.675 to 2") << 2.675 << 2 << 2.68;
    QTest::newRow("0.125 to 2") << 0.125 << 2 << 0.12;
    QTest::newRow("1.77778 to 3") << 1.77778 << 3 << 1.778;
    QTest::newRow("-0.0625 to 3") << -0.0625 << 3 << -0.062;
}

void TestNumbers::roundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    QCOMPARE(roundHalfEven(value, decimals), rounded);
}

void TestNumbers::int16Conversion_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("result"); // or the error number when negative
    QTest::addColumn<int>("error");
    QTest::newRow("text") << QVariant(QStringLiteral("12")) << 12 << 0;
    QTest::newRow("text with blanks") << QVariant(QStringLiteral(" -3 ")) << -3 << 0;
    // 2.5 becomes 2 by half-to-even. -32768.6 rounds to -32769, which is below the 16-bit range.
    // "1,5" is refused because a comma is never a decimal point here.
    QTest::newRow("half to even") << QVariant(2.5) << 2 << 0;
    QTest::newRow("empty") << QVariant() << 0 << 0;
    QTest::newRow("empty text") << QVariant(QString()) << 0 << 0;
    QTest::newRow("max") << QVariant(32767) << 32767 << 0;
    QTest::newRow("min") << QVariant(-32768) << -32768 << 0;
    QTest::newRow("above 16 bits") << QVariant(32768) << 0 << int(errc::Overflow);
    QTest::newRow("below 16 bits") << QVariant(-32768.6) << 0 << int(errc::Overflow);
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 0 << int(errc::TypeMismatch);
    QTest::newRow("decimal comma") << QVariant(QStringLiteral("1,5")) << 0 << int(errc::TypeMismatch);
}

void TestNumbers::int16Conversion()
{
    QFETCH(QVariant, value);
    QFETCH(int, result);
    QFETCH(int, error);
    try {
        // With no exception the row must expect no error. With an exception the number must match
        // the row's error.
        const qint16 got = toInt16(value);
        QCOMPARE(error, 0);
        QCOMPARE(int(got), result);
    } catch (const AppError &e) {
        QCOMPARE(e.number(), error);
    }
}

void TestNumbers::divisionByZeroRaises()
{
    // Integer arguments still give a fractional result: 3/4 gives 0.75.
    QCOMPARE(divide(3, 4), 0.75);
    try {
        divide(1, 0);
        QFAIL("division by zero did not raise");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), errc::DivisionByZero);
        QCOMPARE(e.description(), QStringLiteral("Division by zero"));
    }
}

void TestNumbers::badNumbersRaise_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("error");
    QTest::newRow("toDouble of letters") << 0 << QVariant(QStringLiteral("abc")) << int(errc::TypeMismatch);
    QTest::newRow("toDouble of infinity text") << 0 << QVariant(QStringLiteral("inf")) << int(errc::TypeMismatch);
    QTest::newRow("toInt32 beyond 32 bits") << 1 << QVariant(2147483648.0) << int(errc::Overflow);
    QTest::newRow("toInt32 of letters") << 1 << QVariant(QStringLiteral("12a")) << int(errc::TypeMismatch);
    QTest::newRow("toInt16 of NaN") << 2 << QVariant(std::nan("")) << int(errc::Overflow);
    QTest::newRow("toInt16 of infinity") << 2 << QVariant(HUGE_VAL) << int(errc::Overflow);
    QTest::newRow("numberText of NaN") << 3 << QVariant(std::nan("")) << int(errc::Overflow);
    QTest::newRow("numberText of infinity") << 3 << QVariant(-HUGE_VAL) << int(errc::Overflow);
}

void TestNumbers::badNumbersRaise()
{
    QFETCH(int, call);
    QFETCH(QVariant, value);
    QFETCH(int, error);
    try {
        switch (call) {
        case 0:
            toDouble(value);
            break;
        case 1:
            toInt32(value);
            break;
        case 2:
            toInt16(value);
            break;
        default:
            numberText(value.toDouble());
        }
        // Reached only when the helper accepted the value without raising.
        QFAIL("a value that is no usable number was accepted");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), error);
    }
}

void TestNumbers::variantText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Whole doubles drop the fraction (110.0 gives "110"), and an empty variant gives "0".
    QTest::newRow("integer") << QVariant(20) << "20";
    QTest::newRow("negative integer") << QVariant(-3) << "-3";
    QTest::newRow("whole double") << QVariant(110.0) << "110";
    QTest::newRow("fraction") << QVariant(0.75) << "0.75";
    QTest::newRow("text") << QVariant(QStringLiteral("10")) << "10";
    QTest::newRow("empty") << QVariant() << "0";
}

void TestNumbers::variantText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(jvane::variantText(value), text);
}

void TestNumbers::colourTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    // Digits are read as a number whose low byte is red, then green, then blue. "&H080FF" is
    // 0x0080FF, which gives red FF, green 80, blue 00. Short texts pad the high bytes with zero,
    // so "&HFF" is pure red. The prefix is case-insensitive.
    QTest::newRow("orange") << "&H080FF" << QColor(0xFF, 0x80, 0x00);
    QTest::newRow("lower case") << "&hff8080" << QColor(0x80, 0x80, 0xFF);
    QTest::newRow("red") << "&HFF" << QColor(0xFF, 0, 0);
    QTest::newRow("yellow") << "&Hffff" << QColor(0xFF, 0xFF, 0);
    QTest::newRow("grey") << "&HC0C0C0" << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("black") << "&H0" << QColor(0, 0, 0);
    QTest::newRow("five digits") << "&HFF00F" << QColor(0x0F, 0xF0, 0x0F);
}

void TestNumbers::colourTexts()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(colorFromText(text), colour);
}

void TestNumbers::badColourTextsRaise_data()
{
    QTest::addColumn<QString>("text");
    // Each row must raise TypeMismatch: no "&H" prefix, no digits, non-hex digits, or seven digits
    // where at most six fit.
    QTest::newRow("no prefix") << "FF";
    QTest::newRow("empty digits") << "&H";
    QTest::newRow("not hex") << "&HXYZ";
    QTest::newRow("too long") << "&H1FFFFFF";
}

void TestNumbers::badColourTextsRaise()
{
    QFETCH(QString, text);
    try {
        colorFromText(text);
        QFAIL("a bad colour text was accepted");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), errc::TypeMismatch);
    }
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_common_numbers.moc"
