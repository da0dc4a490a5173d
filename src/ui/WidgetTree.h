#pragma once

#include <QObject>
#include <QWidget>

namespace jvane {

// Runs `visit` on every widget of type T under `root` (not `root` itself), depth first in the
// order the widgets were made. Widgets are told apart by their type here, never by their names:
// a caller that needs one particular widget keeps a pointer to it.
template <typename T, typename Visit>
void forEachWidget(const QObject *root, Visit &&visit)
{
    for (QObject *child : root->children()) {
        if (!child->isWidgetType())
            continue;
        if (auto *w = qobject_cast<T *>(child))
            visit(w);
        forEachWidget<T>(child, visit);
    }
}

} // namespace jvane
