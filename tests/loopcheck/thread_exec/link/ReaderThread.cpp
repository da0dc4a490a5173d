#include "link/ReaderThread.h"

namespace jvane {

void ReaderThread::run()
{
    exec(); // caught
}

int ReaderThread::serve()
{
    return QThread::exec(); // caught
}

} // namespace jvane
