/*
 * Starts event loops on temporaries and on a fresh unique_ptr, with no named variable holding the
 * loop.
 */
#include "common/Clock.h"

#include <memory>

namespace jvane {

void settle()
{
    QTimer::singleShot(100, [] { QCoreApplication::exit(); });
    QEventLoop().exec(); // caught
    QEventLoop{}.exec(QEventLoop::AllEvents); // caught
    std::make_unique<QEventLoop>()->exec(); // caught
}

} // namespace jvane
