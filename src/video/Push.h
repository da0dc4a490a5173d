#pragma once

#include "video/FormatServices.h"

#include <QStringList>

namespace jvane {

class Framing;
class Genlock;
class StandardSelection;

// The whole push: brings the converter in line with the settings mirror (start-up, Local
// Control, recall, reset, the end of a firmware download, Initialize, a standard chosen again).
class Push {
public:
    Push(const FormatServices &services, StandardSelection &standards, Framing &framing, Genlock &genlock)
        : s_(services), standards_(standards), framing_(framing), genlock_(genlock)
    {
    }

    // Reports its own errors in the common error box; the batch flag is given back on every
    // way out, so the single-setting handlers send again after a failed push. The window stays
    // disabled with the busy pointer from the first exchange to the genlock, whoever started it.
    void SetJvane();
    // The Tools page's "Initialize": the push with the window held and the Main page after it.
    void cmdInitialize_Click();

    // Values of the mirror that no button or bar can take (a format code without a button, a
    // zoom step outside 1..1000, framings outside 1..3, a phase outside 0..9, a genlock outside
    // 0..2) go back to their defaults; one line per value changed, for one box.
    static QStringList mendMirror(SettingsMirror &mirror);

private:
    void push();
    bool sideMatches(const QString &query, const QString &code);

    FormatServices s_;
    StandardSelection &standards_;
    Framing &framing_;
    Genlock &genlock_;
};

} // namespace jvane
