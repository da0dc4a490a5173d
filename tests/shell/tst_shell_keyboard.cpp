/*
 * Tests the on-screen keyboard: key captions and places, typing into the terminal's send box,
 * Delete and Enter, which box receives keys, the box's length limit, and the hover and click
 * looks. Each KeyboardRig opens the fake port, then loads the window. Most tests show the terminal
 * with cmdMain_Click(5), then send a focus-out to txt1; that makes txt1 the keyboard's target, and
 * KeyboardTarget reads "TerminalSend". Keys are then clicked by caption, so the tests follow the
 * same path as a real mouse click.
 */
#include "ShellRig.h"

#include "ui/WidgetColors.h"
#include "storage/pages/FilePage.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/TerminalPage.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// The port is opened before the window loads; the tests that press Enter expect the send to reach
// port.writes().
struct KeyboardRig : ShellRig {
    std::unique_ptr<frmJVaneLux> w;
    KeyboardRig()
    {
        port.setPortOpen(true);
        w = loadedWindow();
    }
    OnScreenKeyboard &kb() { return *w->keyboard(); }
    QLineEdit &txt1() { return *w->terminal()->txt1(); }

    // The operator clicks the keys with these captions.
    void press(const QStringList &captions)
    {
        // Every key is scanned and the last match is kept. An unknown caption fails the test with
        // that caption as the message, and QVERIFY2 returns from press, so the captions after it
        // are never clicked.
        for (const QString &c : captions) {
            int index = -1;
            for (int i = 0; i < OnScreenKeyboard::KeyCount; ++i) {
                if (kb().AlphaKey(i)->text() == c)
                    index = i;
            }
            QVERIFY2(index >= 0, qPrintable(c));
            QTest::mouseClick(kb().AlphaKey(index), Qt::LeftButton);
        }
    }
    void focusLeaves(QWidget *box)
    {
        // A mouse-caused focus loss, sent straight to the box. In these tests this event is what
        // sets KeyboardTarget; without it the target stays empty (noTargetTypesNothing).
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
    QColor keyColor(int i) { return backColor(kb().AlphaKey(i)); }
    int keySize(int i) { return kb().AlphaKey(i)->font().pointSize(); }
};

// Turns a colour text from the window's state into a QColor, so it can be compared with a key's
// background.
QColor c(const QString &text)
{
    return colorFromText(text);
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void keysAndTheirPlaces();
    void typingIntoTheTerminal();
    void deleteKey_data();
    void deleteKey();
    void noTargetTypesNothing();
    void keysNeverReachABoxOfAnotherPage();
    void enterHonoursTheButton();
    void lengthLimitOfTheBox();
    void hoverAndClickLook();
    void resetOverPageButtonsOnlyOnKeyboardPages();
};

void TestKeyboard::keysAndTheirPlaces()
{
    KeyboardRig rig;
    const QStringList expected = [] {
        QStringList l;
        for (char ch = 'A'; ch <= 'Z'; ++ch)
            l += QString(QLatin1Char(ch));
        for (const char *k : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", ":", ";", "=", "!", "?", "-",
                              "Delete", "Enter"})
            l += QLatin1String(k);
        return l;
    }();
    // Index order is A..Z at 0..25, digits 1..0 at 26..35, the seven marks at 36..42, Delete at 43
    // and Enter at 44. KeyCount must not exceed these 45 captions, or expected[i] runs past the
    // end.
    for (int i = 0; i < OnScreenKeyboard::KeyCount; ++i)
        QCOMPARE(rig.kb().AlphaKey(i)->text(), expected[i]);
    // Rows 600 twips (40 px) apart, each shifted right of the one above.
    QCOMPARE(rig.kb().AlphaKey(26)->geometry(), QRect(8, 8, 37, 37));    // "1"
    QCOMPARE(rig.kb().AlphaKey(16)->geometry().topLeft(), QPoint(16, 48)); // "Q"
    QCOMPARE(rig.kb().AlphaKey(0)->geometry().topLeft(), QPoint(24, 88));  // "A"
    QCOMPARE(rig.kb().AlphaKey(25)->geometry().topLeft(), QPoint(32, 128)); // "Z"
    // Enter sits eight 40 px steps right of "Z" (32 + 320 = 352) and is 65 px wide. Delete is 88
    // px wide.
    QCOMPARE(rig.kb().AlphaKey(44)->geometry(), QRect(32 + 8 * 40, 128, 65, 37)); // "Enter"
    QCOMPARE(rig.kb().AlphaKey(41)->geometry().topLeft(), QPoint(56, 168)); // "?"
    QCOMPARE(rig.kb().AlphaKey(43)->geometry(), QRect(56 + 6 * 40, 168, 88, 37)); // "Delete"
}

void TestKeyboard::typingIntoTheTerminal()
{
    KeyboardRig rig;
    rig.w->cmdMain_Click(5);
    rig.focusLeaves(&rig.txt1());
    QCOMPARE(rig.w->state().KeyboardTarget, QStringLiteral("TerminalSend"));
    // Captions are upper case, but the box receives lower case letters.
    rig.press({"I", "N", ".", "F", "O", "R", "M", "A", "T", "?"});
    QCOMPARE(rig.txt1().text(), QStringLiteral("in.format?"));
    rig.press({"Enter"});
    // Enter sends the box's text with CR LF, copies it to txt2 and empties txt1.
    QCOMPARE(rig.port.writes(), QStringList{"in.format?\r\n"});
    QCOMPARE(rig.w->terminal()->txt2()->text(), QStringLiteral("in.format?"));
    QVERIFY(rig.txt1().text().isEmpty());
    // Neither "Delete" nor "Enter" was typed.
    QCOMPARE(rig.converter.received(), QStringList{"in.format?"});
}

void TestKeyboard::deleteKey_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Delete on an empty box leaves it empty rather than failing.
    QTest::newRow("empty box") << "" << "";
    QTest::newRow("abc") << "abc" << "ab";
    QTest::newRow("one character") << "x" << "";
}

void TestKeyboard::deleteKey()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    KeyboardRig rig;
    rig.w->cmdMain_Click(5);
    rig.txt1().setText(before);
    rig.focusLeaves(&rig.txt1());
    rig.press({"Delete"});
    QCOMPARE(rig.txt1().text(), after);
}

void TestKeyboard::noTargetTypesNothing()
{
    KeyboardRig rig;
    rig.w->cmdMain_Click(5);
    QVERIFY(rig.w->state().KeyboardTarget.isEmpty());
    rig.press({"A"});
    QVERIFY(rig.txt1().text().isEmpty());
    // A click with no target still marks key 0 as the last key pressed and gives it ControlColor.
    QCOMPARE(rig.keyColor(0), c(rig.w->state().colors.ControlColor));
    QCOMPARE(rig.kb().LastKeyPressed(), 0);
}

void TestKeyboard::keysNeverReachABoxOfAnotherPage()
{
    KeyboardRig rig;
    rig.w->cmdMain_Click(5);
    rig.focusLeaves(&rig.txt1());
    rig.press({"A"});
    QCOMPARE(rig.txt1().text(), QStringLiteral("a"));
    // The File page's Save panel shows the keyboard too, but the terminal's box is not there.
    rig.w->cmdMain_Click(1);
    // This opens the File page's Save panel. The target still names the terminal box, but neither
    // keys, Delete, Enter nor WriteText may reach it or the port.
    rig.w->filePage()->cmdFile_Click(1);
    QVERIFY(rig.kb().isVisible());
    QCOMPARE(rig.w->state().KeyboardTarget, QStringLiteral("TerminalSend"));
    rig.press({"B", "Delete", "Enter"});
    rig.w->WriteText(QStringLiteral("C"));
    QCOMPARE(rig.txt1().text(), QStringLiteral("a"));
    QVERIFY(rig.port.writes().isEmpty());
}

void TestKeyboard::enterHonoursTheButton()
{
    KeyboardRig rig;
    rig.w->cmdMain_Click(5);
    rig.focusLeaves(&rig.txt1());
    rig.press({"R", "E", "S", "E", "T", "!"});
    // Enter acts only while the Send button is enabled. While it is disabled the text stays in the
    // box.
    rig.w->terminal()->cmdSend()->setEnabled(false);
    rig.press({"Enter"});
    QVERIFY(rig.port.writes().isEmpty());
    QCOMPARE(rig.txt1().text(), QStringLiteral("reset!"));
    rig.w->terminal()->cmdSend()->setEnabled(true);
    rig.press({"Enter"});
    QCOMPARE(rig.port.writes(), QStringList{"reset!\r\n"});
}

void TestKeyboard::lengthLimitOfTheBox()
{
    KeyboardRig rig;
    rig.w->cmdMain_Click(5);
    rig.txt1().setMaxLength(3);
    rig.focusLeaves(&rig.txt1());
    // The box's own maxLength drops the fourth key, so the text stops at "abc".
    rig.press({"A", "B", "C", "D"});
    QCOMPARE(rig.txt1().text(), QStringLiteral("abc"));
}

void TestKeyboard::hoverAndClickLook()
{
    KeyboardRig rig;
    const ColorValues &col = rig.w->state().colors;
    rig.w->cmdMain_Click(5);
    // Before any click "A" is the last key pressed: it gets no hover look.
    rig.kb().AlphaKey_MouseMove(0);
    QCOMPARE(rig.keyColor(0), c(col.KeyColor));
    rig.kb().AlphaKey_MouseMove(1);
    QCOMPARE(rig.keyColor(1), c(col.KeyHoverColor));
    // A hovered key grows from 12 pt to 18 pt.
    QCOMPARE(rig.keySize(1), 18);
    rig.press({"A"});
    QCOMPARE(rig.keyColor(0), c(col.ControlColor));
    rig.kb().AlphaKey_MouseMove(0);
    QCOMPARE(rig.keyColor(0), c(col.ControlColor));
    // A real pointer move over "B" does the same as the handler.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.kb().AlphaKey(1), &move);
    QCOMPARE(rig.keyColor(1), c(col.KeyHoverColor));
    QCOMPARE(rig.keySize(1), 18);
    // Hovering "B" puts "A" back to KeyColor, although "A" was last pressed. Hovering "A" again
    // then resets "B" and leaves "A" plain.
    QCOMPARE(rig.keyColor(0), c(col.KeyColor));
    QCOMPARE(rig.keySize(0), 12);
    rig.kb().AlphaKey_MouseMove(0);
    QCOMPARE(rig.keyColor(0), c(col.KeyColor));
    QCOMPARE(rig.keyColor(1), c(col.KeyColor));
    QCOMPARE(rig.keySize(1), 12);
}

void TestKeyboard::resetOverPageButtonsOnlyOnKeyboardPages()
{
    KeyboardRig rig;
    const ColorValues &col = rig.w->state().colors;
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    rig.kb().AlphaKey_MouseMove(7);
    QCoreApplication::sendEvent(rig.w->cmdMain(3), &move);  // Main page shown
    // On the Main page, moving over a page button leaves the hovered key as it is. Once
    // cmdMain_Click(5) has shown the keyboard, a move over a page button, a Stat label or a page
    // picture resets the key to KeyColor at 12 pt.
    QCOMPARE(rig.keyColor(7), c(col.KeyHoverColor));
    rig.w->cmdMain_Click(5);
    rig.kb().AlphaKey_MouseMove(7);
    QCoreApplication::sendEvent(rig.w->cmdMain(3), &move);
    QCOMPARE(rig.keyColor(7), c(col.KeyColor));
    QCOMPARE(rig.keySize(7), 12);
    rig.kb().AlphaKey_MouseMove(7);
    QCoreApplication::sendEvent(rig.w->Stat(2), &move);
    QCOMPARE(rig.keyColor(7), c(col.KeyColor));
    rig.kb().AlphaKey_MouseMove(7);
    QCoreApplication::sendEvent(rig.w->pic(5), &move);
    QCOMPARE(rig.keyColor(7), c(col.KeyColor));
}

QTEST_MAIN(TestKeyboard)
#include "tst_shell_keyboard.moc"
