/*
 * Exercises CheckInValues and CheckOutValues, which bring the mirrored framing, pans and output
 * window into the ranges allowed for the mirrored format code. Each data row sets values on a
 * fresh SettingsMirror, runs one check and compares the result with the expected values. A code
 * with no row of limits leaves everything as it was. Format text that is not a number makes either
 * check throw TypeMismatch and leaves the mirror unchanged.
 */
#include "common/AppError.h"
#include "common/SettingsMirror.h"
#include "video/FormatLimits.h"

#include <QTest>

#include <cmath>

using namespace jvane;

class TestFormatLimits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inputLimits_data();
    void inputLimits();
    void outputLimits_data();
    void outputLimits();
    void formatTextThatIsNoNumberRaises();
};

void TestFormatLimits::inputLimits_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("framing");
    QTest::addColumn<double>("panX");
    QTest::addColumn<double>("panY");
    QTest::addColumn<int>("expFraming");
    QTest::addColumn<double>("expPanX");
    QTest::addColumn<double>("expPanY");
    // A value outside the range is set to 0, not to the nearest limit: 721 on 525 becomes 0, while
    // 720 and -720 stay, so both ends of the range are accepted.
    QTest::newRow("525: 721 to 0") << "0" << 3 << 721.0 << 0.0 << 3 << 0.0 << 0.0;
    QTest::newRow("525: 720 stays") << "0" << 1 << 720.0 << 486.0 << 1 << 720.0 << 486.0;
    QTest::newRow("525: -720 stays, -487 to 0") << "0" << 2 << -720.0 << -487.0 << 2 << -720.0 << 0.0;
    // Framing 0 is not accepted on 525 and becomes Frame (2).
    QTest::newRow("525: framing 0 to Frame") << "0" << 0 << 0.0 << 0.0 << 2 << 0.0 << 0.0;
    QTest::newRow("625/OS: 3/2 to Frame, 576 lines") << "1" << 3 << 0.0 << 576.0 << 2 << 0.0 << 576.0;
    QTest::newRow("625: 577 to 0") << "2" << 1 << 0.0 << 577.0 << 1 << 0.0 << 0.0;
    QTest::newRow("480p: 3/2 to Frame, held to 486") << "3" << 3 << 0.0 << 486.0 << 2 << 0.0 << 486.0;
    QTest::newRow("720p: 3/2 to Frame") << "12" << 3 << 1280.0 << -721.0 << 2 << 1280.0 << 0.0;
    QTest::newRow("1080i-60 keeps 3/2") << "10" << 3 << -1920.0 << 1080.0 << 3 << -1920.0 << 1080.0;
    QTest::newRow("1035i: 1921 to 0") << "11" << 1 << 1921.0 << 0.0 << 1 << 0.0 << 0.0;
    // The 1080p-24 and 1080p-25 inputs accept only Field (1). 1080i-50 keeps Field, and 1080i-60
    // keeps 3/2.
    QTest::newRow("1080p-24: Field") << "13" << 2 << 0.0 << 0.0 << 1 << 0.0 << 0.0;
    QTest::newRow("1080p-25: Field") << "16" << 3 << 0.0 << 0.0 << 1 << 0.0 << 0.0;
    QTest::newRow("1080p-24sf: 3/2 to Frame") << "14" << 3 << 0.0 << 0.0 << 2 << 0.0 << 0.0;
    QTest::newRow("1080i-50 keeps Field") << "15" << 1 << 0.0 << 0.0 << 1 << 0.0 << 0.0;
    // RGB allows a pan of up to 1280 by 1024 either way and only Frame framing.
    QTest::newRow("RGB: Frame, 1280 x 1024") << "20" << 1 << 1280.0 << -1024.0 << 2 << 1280.0 << -1024.0;
    QTest::newRow("RGB: 1281 and 1025 to 0") << "20" << 3 << 1281.0 << 1025.0 << 2 << 0.0 << 0.0;
    // A NaN pan fails the range test and is set to 0, like any other value out of range.
    QTest::newRow("NaN pan to 0") << "0" << 1 << std::nan("") << 0.0 << 1 << 0.0 << 0.0;
    // Code 4 and the number 0.5 match no row, so framing 7 and the out-of-range pans are left as
    // they are.
    QTest::newRow("code in no row: unchanged") << "4" << 7 << 5000.0 << -5000.0 << 7 << 5000.0 << -5000.0;
    QTest::newRow("fraction in no row: unchanged") << "0.5" << 7 << 5000.0 << 0.0 << 7 << 5000.0 << 0.0;
}

void TestFormatLimits::inputLimits()
{
    QFETCH(QString, format);
    QFETCH(int, framing);
    QFETCH(double, panX);
    QFETCH(double, panY);
    QFETCH(int, expFraming);
    QFETCH(double, expPanX);
    QFETCH(double, expPanY);
    SettingsMirror m;
    m.InFormat = format;
    m.InFraming = framing;
    m.InPanX = panX;
    m.InPanY = panY;
    // expected is a copy of the whole mirror, so the == below also catches changes to fields that
    // the row does not name.
    SettingsMirror expected = m;
    expected.InFraming = expFraming;
    expected.InPanX = expPanX;
    expected.InPanY = expPanY;
    CheckInValues(m);
    // Nothing else of the mirror moves, the output side included.
    QVERIFY(m == expected);
}

void TestFormatLimits::outputLimits_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("framing");
    // pan x, pan y, window left, width, top, height
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("expFraming");
    QTest::addColumn<QList<double>>("expected");
    using L = QList<double>;
    // A window size outside the range becomes the full frame size (width 1500 goes to 1280, height
    // -1 goes to 1080). A pan or window edge outside the range becomes 0 (top 1081 goes to 0).
    QTest::newRow("720p: width 1500 to 1280")
        << "12" << 1 << L{0, 0, 0, 1500, 0, 720} << 1 << L{0, 0, 0, 1280, 0, 720};
    QTest::newRow("720p: width 1280 stays, 3/2 to Frame")
        << "12" << 3 << L{0, 0, 0, 1280, 0, 720} << 2 << L{0, 0, 0, 1280, 0, 720};
    QTest::newRow("1080i-60: height -1 to 1080, top 1081 to 0")
        << "10" << 3 << L{0, 0, 0, 1920, 1081, -1} << 3 << L{0, 0, 0, 1920, 0, 1080};
    // Pans and edges equal to the limits stay, and a width or height of 0 is accepted.
    QTest::newRow("1080i-60: edges at their limits stay")
        << "10" << 1 << L{1920, -1080, 1920, 0, 1080, 0} << 1 << L{1920, -1080, 1920, 0, 1080, 0};
    QTest::newRow("1080i-60: negative left to 0, pans out of range to 0")
        << "10" << 2 << L{-1922, 1081, -2, 1920, 0, 1080} << 2 << L{0, 0, 0, 1920, 0, 1080};
    QTest::newRow("525: window held to 720 x 486")
        << "0" << 3 << L{0, 0, 721, 721, 487, 487} << 3 << L{0, 0, 0, 720, 0, 486};
    QTest::newRow("480p: 486 lines, 3/2 to Frame")
        << "3" << 3 << L{0, 486, 0, 720, 0, 486} << 2 << L{0, 486, 0, 720, 0, 486};
    QTest::newRow("625: 576 lines")
        << "2" << 0 << L{0, -576, 0, 720, 0, 577} << 2 << L{0, -576, 0, 720, 0, 576};
    QTest::newRow("RGB out: Frame, 1280 x 1024")
        << "20" << 1 << L{-1280, 1024, 1280, 1281, 1024, 1025} << 2 << L{-1280, 1024, 1280, 1280, 1024, 1024};
    QTest::newRow("1080p-25: Field")
        << "16" << 2 << L{0, 0, 0, 1920, 0, 1080} << 1 << L{0, 0, 0, 1920, 0, 1080};
    QTest::newRow("1080i-50: 3/2 to Frame")
        << "15" << 3 << L{0, 0, 0, 1920, 0, 1080} << 2 << L{0, 0, 0, 1920, 0, 1080};
    // Left 700 with width 720 reaches past the 720 columns but is kept, since each value is
    // checked on its own.
    QTest::newRow("edge plus size is not compared with the frame")
        << "0" << 1 << L{0, 0, 700, 720, 400, 486} << 1 << L{0, 0, 700, 720, 400, 486};
    QTest::newRow("code in no row: unchanged")
        << "25" << 9 << L{9999, -9999, -1, 9999, -1, -1} << 9 << L{9999, -9999, -1, 9999, -1, -1};
}

void TestFormatLimits::outputLimits()
{
    QFETCH(QString, format);
    QFETCH(int, framing);
    QFETCH(QList<double>, values);
    QFETCH(int, expFraming);
    QFETCH(QList<double>, expected);
    SettingsMirror m;
    m.OutFormat = format;
    m.OutFraming = framing;
    m.OutPanX = values[0];
    m.OutPanY = values[1];
    m.OutWinLeft = values[2];
    m.OutWinWidth = values[3];
    m.OutWinTop = values[4];
    m.OutWinHeight = values[5];
    // Kept only to show afterwards that the input fields were left untouched.
    const SettingsMirror before = m;
    CheckOutValues(m);
    QCOMPARE(m.OutFraming, expFraming);
    QCOMPARE((QList<double>{m.OutPanX, m.OutPanY, m.OutWinLeft, m.OutWinWidth, m.OutWinTop, m.OutWinHeight}), expected);
    // The input side is not touched.
    QCOMPARE(m.InFraming, before.InFraming);
    QCOMPARE(m.InPanX, before.InPanX);
}

void TestFormatLimits::formatTextThatIsNoNumberRaises()
{
    SettingsMirror m;
    m.InFormat = QStringLiteral("NTSC");
    m.OutFormat = QString();
    m.InPanX = 5000;
    m.OutWinWidth = 5000;
    const SettingsMirror before = m;
    // Runs both checks on the same mirror; each must throw, and reaching QFAIL means one returned
    // normally.
    for (auto check : {&CheckInValues, &CheckOutValues}) {
        try {
            check(m);
            QFAIL("no error for a format text that is no number");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), errc::TypeMismatch);
        }
    }
    // The oversized InPanX and OutWinWidth are unchanged, so each check throws before it alters
    // any value.
    QVERIFY(m == before);
}

QTEST_GUILESS_MAIN(TestFormatLimits)
#include "tst_video_limits.moc"
