#pragma once

namespace jvane {

// The mouse pointer as one on/off setting: busy (hourglass) or normal. Setting it twice does
// not stack, so every way out of an operation can simply set it back.
class BusyPointer {
public:
    static void set(bool busy);
    static bool isBusy();
};

} // namespace jvane
