#pragma once

#include <QObject>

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
};
