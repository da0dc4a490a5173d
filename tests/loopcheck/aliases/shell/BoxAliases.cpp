/*
 * Opens a question, a warning, a critical box, a save picker and a local loop, each named through
 * a namespace alias, a using-alias, a typedef or an inherited using-declaration.
 */
#include "shell/BoxAliases.h"

namespace jvane {

namespace boxes {
const auto ask = &QMessageBox::question; // caught
} // namespace boxes
namespace b = boxes;
using Box = QMessageBox;
typedef QFileDialog Picker;
using Loop = QEventLoop;

class Asker : public Box {
    using QMessageBox::warning; // caught

public:
    void warnPort() { warning(this, title_, tr("The port is open")); }
};

void BoxAliases::run(QWidget *parent)
{
    // This call carries no mark; the mark sits on the alias that stores the address of question.
    b::ask(parent, title_, tr("Exit?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    Box::critical(parent, title_, tr("Communication problem")); // caught
    path_ = Picker::getSaveFileName(parent, tr("Export")); // caught
    Loop wait;
    wait.exec(); // caught
}

} // namespace jvane
