#include "ui/FitModeMenu.h"

#include <QCursor>

namespace jvane {

void FitModeMenu::showAtPointer(QMenu &menu)
{
    // A menu that pops up and reports through its signals runs no loop of its own.
    menu.popup(QCursor::pos());
}

void FitModeMenu::chooseAtPointer(QMenu &menu, const QList<QAction *> &actions, QPoint pos)
{
    if (QAction *chosen = menu.exec(QCursor::pos())) // caught
        emit picked(chosen->text());
    QMenu::exec(actions, pos, nullptr, this); // caught
    contextMenu()->exec(pos); // caught
}

} // namespace jvane
