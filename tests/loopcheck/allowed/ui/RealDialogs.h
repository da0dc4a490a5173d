/*
 * A password dialog that takes every QDialog constructor as its own.
 */
#pragma once

#include <QDialog>

namespace jvane {

class PasswordBox : public QDialog {
public:
    using QDialog::QDialog;
};

} // namespace jvane
