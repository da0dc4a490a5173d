#pragma once

#include "video/ActionServices.h"

#include <QString>
#include <QStringList>

namespace jvane {

class ActionControls;

// The converter's internal test patterns: "Test Pattern" switches them on and off, the list
// chooses one while they are on. While on, the controls whose settings would fight the pattern
// are locked and the status poll stands still.
class TestPatterns {
public:
    TestPatterns(const ActionServices &services, ActionControls &controls) : s_(services), c_(controls) {}

    // The ten names in list order.
    static QStringList patternNames();
    // The command that shows `name` ("Gray Bars" -> "DO/{pat.a=2;pat.pattern=0;}!"); empty for a
    // text that names no pattern (compared exactly, case included).
    static QString patternCommand(const QString &name);

    void cmdPattern_Click();
    // The list's choice (the operator's, never the program's own text).
    void cmbPattern_Click(const QString &text);

private:
    void switchOn();
    void switchOff();
    // Locks (state 1) or frees (state 0) the controls that would fight the patterns; any other
    // state does nothing.
    void SetPatternControls(int state);
    void showOff();
    // The Main page's input read-out (the push writes it back).
    void setInputReadout(const QString &text);

    ActionServices s_;
    ActionControls &c_;
    // The Main page's input read-out before "Internal Patterns" took its place: back on a way
    // out that does not reach the push.
    QString readoutBefore_;
};

} // namespace jvane
