/*
 * Asks for a name, a count, a gain, a mode, notes, a colour and a font through the static input,
 * colour and font dialogs, one modal call each.
 */
#include "ui/AskValue.h"

namespace jvane {

void AskValue::ask(QWidget *parent)
{
    // getItem and then getFont each write whether their dialog was accepted into this flag.
    bool ok = false;
    name_ = QInputDialog::getText(parent, title_, tr("Name")); // caught
    count_ = QInputDialog::getInt(parent, title_, tr("Count"), 1); // caught
    gain_ = QInputDialog::getDouble(parent, title_, tr("Gain"), 1.0); // caught
    mode_ = QInputDialog::getItem(parent, title_, tr("Mode"), modes_, 0, false, &ok); // caught
    notes_ = QInputDialog::getMultiLineText(parent, title_, tr("Notes")); // caught
    matte_ = QColorDialog::getColor(matte_, parent); // caught
    font_ = QFontDialog::getFont(&ok, font_, parent); // caught
}

} // namespace jvane
