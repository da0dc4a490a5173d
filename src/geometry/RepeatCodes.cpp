/*
 * Decodes a press-and-hold repeat code into the step a tick makes: the control, the end it moves
 * toward, the largest size and whether sizes go once or as stages. Zoom and pan codes decode
 * arithmetically, matte codes are found by searching every array's buttons, and codes 51 to 60
 * step the input aspect.
 */
#include "geometry/RepeatCodes.h"

namespace jvane::repeat {

namespace {

using steps::End;

// 1, 10, 100 for the first, second and third button of a family.
constexpr qint32 sizeOfThird(int nth)
{
    return nth == 0 ? 1 : nth == 1 ? 10 : 100;
}

constexpr qint32 powerOfTen(int exponent)
{
    qint32 v = 1;
    for (int i = 0; i < exponent; ++i)
        v *= 10;
    return v;
}

} // namespace

Target matteTarget(MatteArray array)
{
    switch (array) {
    case MatteArray::MatL:
        return Target::HMatLeft;
    case MatteArray::MatR:
        return Target::HMatRight;
    case MatteArray::MatT:
        return Target::VMatUp;
    case MatteArray::MatB:
        break;
    }
    return Target::VMatDown;
}

End wideEnd(MatteArray array)
{
    // The left and top bars grow toward Max, the right and bottom bars toward Min.
    return array == MatteArray::MatL || array == MatteArray::MatT ? End::Max : End::Min;
}

qint32 matteLargest(int index)
{
    // Buttons 1 and 4 give 1, 2 and 5 give 10, 3 and 6 give 100; index 5 gives (5 - 1) % 3 = 1, so
    // 10.
    return sizeOfThird((index - 1) % 3);
}

std::optional<int> matteCode(MatteArray array, int index)
{
    if (index < 1 || index > 6)
        return std::nullopt;
    switch (array) {
    case MatteArray::MatL:
        return 20 + index;
    case MatteArray::MatR:
        return 26 + index;
    case MatteArray::MatT:
        // The codes run left 21..26, right 27..32, top 71 then 33..37, bottom 38..43.
        return index == 1 ? TopMattePlusCode : 31 + index;
    case MatteArray::MatB:
        break;
    }
    return 37 + index;
}

std::optional<Step> stepOf(int code)
{
    if (isZoomStepCode(code))
        return Step{Target::ZoomVal, code < 3 ? End::Max : End::Min, sizeOfThird(code % 3), Mode::Single};
    if (isPanScanCode(code)) {
        // Code 13 gives family (13 - 6) / 3 = 2, ScanB: VScroll2 toward Max, size sizeOfThird(1) =
        // 10.
        const int family = (code - 6) / 3; // PanR, PanL, ScanB, ScanT
        const Target bar = family < 2 ? Target::HScroll2 : Target::VScroll2;
        const End toward = family % 2 == 0 ? End::Max : End::Min;
        return Step{bar, toward, sizeOfThird((code - 6) % 3), Mode::Stages};
    }
    // Codes are distinct across arrays, so the first match is the only one.
    for (MatteArray array : {MatteArray::MatL, MatteArray::MatR, MatteArray::MatT, MatteArray::MatB}) {
        for (int index = 1; index <= 6; ++index) {
            if (matteCode(array, index) != code)
                continue;
            const End wide = wideEnd(array);
            const End zero = wide == End::Max ? End::Min : End::Max;
            return Step{matteTarget(array), index <= 3 ? wide : zero, matteLargest(index), Mode::Stages};
        }
    }
    if (code >= 51 && code <= 60) {
        // Code 58 gives nth 2: size 100 toward Min.
        const int nth = (code - 51) % 5; // "+.00001" .. "+.1", then "-.00001" .. "-.1"
        return Step{Target::HSInAspect, code <= 55 ? End::Max : End::Min, powerOfTen(nth), Mode::Stages};
    }
    return std::nullopt;
}

} // namespace jvane::repeat
