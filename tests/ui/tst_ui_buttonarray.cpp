/*
 * Tests ButtonArray, a set of push buttons on a page, each named by a prefix and an index and
 * built from (index, caption) pairs or from ButtonArray::range. A click runs the one handler given
 * to onClick with the button's index, and clicked is emitted only when that handler returns
 * normally. An AppError from the handler goes to the ErrorReporter unless onClick was given its
 * own error path. select and paint colour the buttons from the two ColorValues fields named in
 * setScheme, and the last test measures a greyed selected caption on the grabbed picture.
 */
#include "common/ErrorReporter.h"
#include "ui/ButtonArray.h"
#include "ui/Contrast.h"
#include "ui/PanelStyle.h"
#include "ui/WidgetColors.h"

#include <QImage>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cstdlib>

using namespace jvane;

namespace {

// Keeps every reported error, so a test can check that none or exactly one arrived.
struct RecordingErrors : ErrorReporter {
    void HandleError(const AppError &error) override { errors += error; }
    QList<AppError> errors;
};

// Only the two colours that the tests pass to setScheme are set.
ColorValues scheme()
{
    ColorValues c;
    c.FormatColor = QStringLiteral("&HFF00F");
    c.FormatSelectedColor = QStringLiteral("&HFFFFF");
    return c;
}

} // namespace

class TestButtonArray : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesAndCaptionsFromTheTable();
    void clickCarriesTheIndex();
    void errorOfTheHandlerReachesTheErrorBox();
    void disabledButtonSendsNoClick();
    void selectHighlightsOneButton_data();
    void selectHighlightsOneButton();
    void paintKeepsTheSelection();
    void selectedDisabledCaptionReadsOnWhatIsDrawn_data();
    void selectedDisabledCaptionReadsOnWhatIsDrawn();
};

void TestButtonArray::namesAndCaptionsFromTheTable()
{
    QWidget page;
    RecordingErrors errors;
    // Each button is named prefix_index and can be found by findChild; an index not in the table,
    // such as 12, gives a null button.
    ButtonArray vidOut(QStringLiteral("cmdVidOut"), {{10, "1080i 60"}, {11, "1080i 50"}, {20, "RGB"}}, &page, errors);
    QCOMPARE(vidOut.indices(), (std::vector<int>{10, 11, 20}));
    QCOMPARE(page.findChild<QPushButton *>("cmdVidOut_11")->text(), QStringLiteral("1080i 50"));
    QCOMPARE(vidOut[20]->objectName(), QStringLiteral("cmdVidOut_20"));
    QCOMPARE(vidOut.button(12), nullptr);

    // range(1, 4, captions) makes indices 1 to 4; captions fill from the first button, so buttons
    // 3 and 4 stay blank.
    ButtonArray ports(QStringLiteral("cmdComPort"), ButtonArray::range(1, 4, {"Com 1", "Com 2"}), &page, errors);
    QCOMPARE(ports.indices(), (std::vector<int>{1, 2, 3, 4}));
    QCOMPARE(ports[2]->text(), QStringLiteral("Com 2"));
    QCOMPARE(ports[4]->text(), QString());
}

void TestButtonArray::clickCarriesTheIndex()
{
    QWidget page;
    RecordingErrors errors;
    ButtonArray files(QStringLiteral("cmdFile"), ButtonArray::range(0, 4), &page, errors);
    QList<int> handled;
    files.onClick([&](int index) { handled += index; });
    QSignalSpy clicked(&files, &ButtonArray::clicked);

    // A mouse click and a call to click() both arrive in order with their index: the handler gets
    // 3 then 0, and clicked fires twice.
    QTest::mouseClick(files[3], Qt::LeftButton);
    files[0]->click();

    QCOMPARE(handled, (QList<int>{3, 0}));
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked.at(0).at(0).toInt(), 3);
    QVERIFY(errors.errors.isEmpty());
}

void TestButtonArray::errorOfTheHandlerReachesTheErrorBox()
{
    QWidget page;
    RecordingErrors errors;
    ButtonArray files(QStringLiteral("cmdFile"), ButtonArray::range(0, 4), &page, errors);
    files.onClick(
        [](int index) { throw AppError::subscriptOutOfRange(QStringLiteral("cmdFile_Click %1").arg(index)); });
    QSignalSpy clicked(&files, &ButtonArray::clicked);

    // The handler throws, so the error goes to the reporter with its source text, and clicked is
    // not emitted.
    files[2]->click();

    QCOMPARE(errors.errors.size(), 1);
    QCOMPARE(errors.errors.at(0).source(), QStringLiteral("cmdFile_Click 2"));
    QCOMPARE(clicked.size(), 0);

    // A handler with its own error path does not reach the box.
    QList<int> ownPath;
    // With an error path of its own, the thrown error goes there, and the reporter's count stays
    // at 1.
    files.onClick([](int) { throw AppError::invalidArgument(QStringLiteral("x")); },
                  [&](const AppError &e) { ownPath += e.number(); });
    files[1]->click();
    QCOMPARE(errors.errors.size(), 1);
    QCOMPARE(ownPath.size(), 1);
}

void TestButtonArray::disabledButtonSendsNoClick()
{
    QWidget page;
    RecordingErrors errors;
    ButtonArray controls(QStringLiteral("cmdControl"), ButtonArray::range(0, 2), &page, errors);
    int calls = 0;
    controls.onClick([&](int) { ++calls; });
    // Calling click() on a disabled button does nothing, so the handler never runs.
    controls[1]->setEnabled(false);
    controls[1]->click();
    QCOMPARE(calls, 0);
}

void TestButtonArray::selectHighlightsOneButton_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("highlighted"); // -1: none
    // Button 10 is selected first. Choosing 11 moves the highlight there; choosing 12, which does
    // not exist, leaves no button highlighted and selected() empty.
    QTest::newRow("a button") << 11 << 11;
    QTest::newRow("no such button") << 12 << -1;
}

void TestButtonArray::selectHighlightsOneButton()
{
    QFETCH(int, index);
    QFETCH(int, highlighted);
    QWidget page;
    RecordingErrors errors;
    ButtonArray vidIn(QStringLiteral("cmdVidIn"), {{10, "a"}, {11, "b"}, {20, "c"}}, &page, errors);
    vidIn.setScheme(&ColorValues::FormatColor, &ColorValues::FormatSelectedColor);
    const ColorValues c = scheme();
    vidIn.select(10, c);
    vidIn.select(index, c);
    for (int i : vidIn.indices())
        QCOMPARE(backColor(vidIn[i]), colorFromText(i == highlighted ? c.FormatSelectedColor : c.FormatColor));
    QCOMPARE(vidIn.selected().value_or(-1), highlighted);
}

void TestButtonArray::paintKeepsTheSelection()
{
    QWidget page;
    RecordingErrors errors;
    ButtonArray vidIn(QStringLiteral("cmdVidIn"), ButtonArray::range(0, 3), &page, errors);
    vidIn.setScheme(&ColorValues::FormatColor, &ColorValues::FormatSelectedColor);
    // Button 2 stays selected when paint redraws the array with another scheme's colours.
    vidIn.select(2, scheme());
    ColorValues other = scheme();
    other.FormatColor = QStringLiteral("&H8080ff");
    other.FormatSelectedColor = QStringLiteral("&Hff8080");
    vidIn.paint(other);
    QCOMPARE(backColor(vidIn[2]), colorFromText(other.FormatSelectedColor));
    QCOMPARE(backColor(vidIn[0]), colorFromText(other.FormatColor));
}

void TestButtonArray::selectedDisabledCaptionReadsOnWhatIsDrawn_data()
{
    QTest::addColumn<QString>("selected");
    // The schemes' selected and page colours: yellow, pink, near-black, the key colour.
    QTest::newRow("&HFFFFF") << QStringLiteral("&HFFFFF");
    QTest::newRow("&H8080ff") << QStringLiteral("&H8080ff");
    QTest::newRow("&Hf") << QStringLiteral("&Hf");
    QTest::newRow("&HF80FF") << QStringLiteral("&HF80FF");
}

// A chosen button that cannot be chosen again (the RGB rate shown) is drawn on its colour washed
// out (paler, the same hue), so it shows both chosen and unavailable, and its greyed caption
// reads there at 4.5 : 1: measured on the drawn picture.
void TestButtonArray::selectedDisabledCaptionReadsOnWhatIsDrawn()
{
    QFETCH(QString, selected);
    // The panel style is set before the button is built, so the grab is drawn in that style.
    applyPanelStyle();
    QWidget page;
    RecordingErrors errors;
    ButtonArray rates(QStringLiteral("cmdConvRate"), {{0, "High"}, {1, "Med"}, {2, "Low"}}, &page, errors);
    rates.setScheme(&ColorValues::FormatColor, &ColorValues::FormatSelectedColor);
    ColorValues c = scheme();
    c.FormatSelectedColor = selected;
    rates.select(1, c);
    QPushButton *med = rates[1];
    med->setEnabled(false);
    // Large and bold, so the letters' strokes show the caption's own colour, not its blend.
    QFont font = med->font();
    font.setPixelSize(40);
    font.setBold(true);
    med->setFont(font);
    med->resize(160, 60);

    const QImage drawn = med->grab().toImage();
    // The ground is sampled at mid-height, 6 pixels in from the left edge. It must differ from the
    // selected colour and be lighter than it.
    const QColor ground = drawn.pixelColor(6, drawn.height() / 2);
    const QColor own = colorFromText(selected);
    QVERIFY2(ground != own && relativeLuminance(ground) > relativeLuminance(own), qPrintable(ground.name()));
    // A grey has no hue (Qt gives -1), so the hue check runs only for coloured selections, with up
    // to 3 degrees of drift allowed.
    if (own.hsvSaturation() > 0)
        QVERIFY2(std::abs(ground.hsvHue() - own.hsvHue()) <= 3, qPrintable(ground.name()));
    // Starts from 1.0, the ratio of any colour to itself. Ground pixels and a 4-pixel border are
    // skipped, and the highest ratio among the rest is taken as the caption's.
    double strongest = 1.0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) != ground && x > 3 && x < drawn.width() - 4 && y > 3 && y < drawn.height() - 4)
                strongest = std::max(strongest, contrastRatio(drawn.pixelColor(x, y), ground));
    QVERIFY2(strongest >= ReadableContrast, qPrintable(QString::number(strongest)));
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestButtonArray)
#include "tst_ui_buttonarray.moc"
