#pragma once

#include <QObject>

// Ends the network clients' session bus, if a test started it (the window has gone first).
void endClientBus();

// ctest runs these in several entries side by side, each process on its own X server: a new test
// function goes into one of the entries' lists in tests/shell/CMakeLists.txt (a check there fails
// while a function or row is in none).
class TestXInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sameWireInsideACheck_data();
    void sameWireInsideACheck();
    void bothActInOrder_data();
    void bothActInOrder();
    void clickInACheckThatEndsInAResetIsDropped();
    void barClickStepsOnce_data();
    void barClickStepsOnce();
    void longOperationsRefuseInput_data();
    void longOperationsRefuseInput();
    // tst_shell_xinput_turns.cpp: the operator and a network client, the start-up box.
    void operatorAndClientTakeTurns_data();
    void operatorAndClientTakeTurns();
    void nothingBeginsWhileTheStartUpBoxStands();
    // tst_shell_xinput_boxes.cpp: a box's text copied with the copy key and the mouse.
    void boxTextCopiesAsRead_data();
    void boxTextCopiesAsRead();
};
