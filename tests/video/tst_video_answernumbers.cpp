/*
 * Checks how converter reply values are read as numbers. answerNumber gives a double for a plain
 * decimal or exponent number, allowing blanks around it. answerWhole rounds that number half to
 * even into the 16-bit range and gives nothing outside it. Each row holds the text and both
 * expected readings, with an invalid variant where nothing is read. The same rows run again under
 * a decimal-comma locale.
 */
#include "support/CommaLocale.h"
#include "wire/AnswerNumbers.h"

#include <QTest>

using namespace jvane;

namespace {

// What a reading gave, as a table cell: an invalid variant where it gave nothing.
template <class T> QVariant cell(const std::optional<T> &reading)
{
    // The variant keeps the reading's own type, so a reading that gives nothing compares equal
    // only to an invalid cell.
    return reading ? QVariant::fromValue(*reading) : QVariant();
}

} // namespace

class TestAnswerNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readings_data();
    void readings();
    void readingsUnderACommaLocale_data();
    void readingsUnderACommaLocale();
};

void TestAnswerNumbers::readings_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QVariant>("whole");
    const QVariant none;
    const auto n = [](double d) { return QVariant(d); };
    const auto w = [](int i) { return QVariant::fromValue(qint16(i)); };
    QTest::newRow("whole") << "12" << n(12) << w(12);
    QTest::newRow("blanks around") << " 12 " << n(12) << w(12);
    QTest::newRow("0 is a reading") << "0" << n(0) << w(0);
    QTest::newRow("negative") << "-3" << n(-3) << w(-3);
    QTest::newRow("fraction") << "1.5" << n(1.5) << w(2);
    // 2.5 lies halfway and rounds to the even 2, while 1.5 rounds up to the even 2.
    QTest::newRow("half to even") << "2.5" << n(2.5) << w(2);
    QTest::newRow("exponent") << "1E+3" << n(1000) << w(1000);
    QTest::newRow("16-bit top") << "32767" << n(32767) << w(32767);
    // 32767.5 rounds half to even to 32768, one past the 16-bit top, so only the whole reading is
    // empty.
    QTest::newRow("rounds past the top") << "32767.5" << n(32767.5) << none;
    QTest::newRow("beyond 16 bits") << "32768" << n(32768) << none;
    QTest::newRow("16-bit bottom") << "-32768" << n(-32768) << w(-32768);
    QTest::newRow("below 16 bits") << "-32769" << n(-32769) << none;
    QTest::newRow("a whole reply line") << "201;x=12;" << none << none;
    QTest::newRow("text") << "abc" << none << none;
    QTest::newRow("number then text") << "12abc" << none << none;
    QTest::newRow("empty") << "" << none << none;
    QTest::newRow("blanks only") << "  " << none << none;
    QTest::newRow("decimal comma") << "1,5" << none << none;
    QTest::newRow("hexadecimal") << "0x10" << none << none;
    QTest::newRow("too large for a double") << "1e999" << none << none;
    QTest::newRow("infinity") << "inf" << none << none;
    QTest::newRow("not a number") << "nan" << none << none;
}

void TestAnswerNumbers::readings()
{
    QFETCH(QString, value);
    QFETCH(QVariant, number);
    QFETCH(QVariant, whole);
    QCOMPARE(cell(answerNumber(value)), number);
    QCOMPARE(cell(answerWhole(value)), whole);
}

void TestAnswerNumbers::readingsUnderACommaLocale_data()
{
    // The rows are shared, so both locales are held to the same expectations.
    readings_data();
}

// The converter writes a point whatever the operator's locale: "1.5" is one and a half, and
// "1,5" no number, under a decimal-comma locale too.
void TestAnswerNumbers::readingsUnderACommaLocale()
{
    test::CommaLocale german;
    // Fails outright rather than passing without a comma locale in force.
    QVERIFY2(german.active(), "a decimal-comma locale could not be set up");
    // Runs the body inside this scope, so the current row's fetches are read while the comma
    // locale is active.
    readings();
}

QTEST_GUILESS_MAIN(TestAnswerNumbers)
#include "tst_video_answernumbers.moc"
