/*
 * Maps a yes/no question to the dialog answer: Yes for Yes, and No for any other button.
 */
#include "shell/RealDialogs.h"

namespace jvane {

Dialogs::Answer ShellDialogs::message(const Box &box)
{
    return QMessageBox::question(parent_, box.title, box.text) == QMessageBox::Yes ? Answer::Yes // caught
                                                                                    : Answer::No;
}

} // namespace jvane
