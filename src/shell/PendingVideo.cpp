/*
 * Rejects a converter reset from the button numbered `index` with an internal error naming this
 * handler.
 */
#include "shell/PendingVideo.h"

#include "common/AppError.h"

namespace jvane {

void PendingVideo::cmdReset_Click(int index)
{
    throw AppError(errc::Internal,
                   QStringLiteral("Converter reset (button %1) is not available yet in this version").arg(index),
                   QStringLiteral("cmdReset_Click"));
}

} // namespace jvane
