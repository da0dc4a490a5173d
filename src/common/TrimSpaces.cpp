/*
 * Trims leading and trailing spaces by narrowing two indices inward, then copying the middle once.
 */
#include "common/TrimSpaces.h"

namespace jvane {

void TrimSpaces(QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text = text.mid(begin, end - begin);
}

} // namespace jvane
