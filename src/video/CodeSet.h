#pragma once

#include <QtGlobal>

#include <initializer_list>

namespace jvane {

// A set of video format codes (0..31) as one bit per code, for the rule tables.
constexpr quint32 codeSet(std::initializer_list<int> codes)
{
    quint32 mask = 0;
    for (int c : codes)
        mask |= quint32(1) << c;
    return mask;
}

constexpr bool inCodeSet(quint32 set, int code)
{
    return code >= 0 && code < 32 && (set & (quint32(1) << code)) != 0;
}

} // namespace jvane
