#pragma once

#include <QEventLoop>

namespace jvane {

// The Clock's header is not its loop: a wait written here fails.
inline void waitHere(QEventLoop &loop)
{
    loop.exec(); // caught
}

} // namespace jvane
