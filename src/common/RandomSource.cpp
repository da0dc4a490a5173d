/*
 * next() draws one uniform double in [0, 1) from the member generator.
 */
#include "common/RandomSource.h"

namespace jvane {

double RandomSource::next()
{
    return generator_.generateDouble();
}

} // namespace jvane
