#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

namespace jvane::test {

// What an operator could not read on a page: every visible control below `root` whose caption
// is cut ("cut: <name>"), that overlaps a sibling ("overlap: <a> / <b>"), or that lies under the
// on-screen keyboard at `keyboardRect` in window coordinates ("under the keyboard: <name>").
// Run it with the page shown in the window at the window's size (the window has one fixed
// size, its smallest), once per tab of a tab page.
QStringList layoutFaults(QWidget *root, const QRect &keyboardRect = QRect());

} // namespace jvane::test
