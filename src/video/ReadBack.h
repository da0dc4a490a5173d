#pragma once

#include "video/ActionServices.h"

#include <QString>

#include <optional>

namespace jvane {

// The converter's current settings read back into the settings mirror, then the whole mirror
// pushed again, so that panel and converter agree after the converter was changed elsewhere.
//
// All or nothing: the 21 answers are read into a set of their own, each converted and checked;
// only a complete, valid set reaches the mirror and is pushed. Otherwise the mirror is left as
// it was, nothing is pushed, and one box names the answer that was missing or bad.
class ReadBack {
public:
    enum class Outcome {
        Skipped,    // not in Local Control: nothing was sent
        Applied,    // the mirror holds the converter's settings and has been pushed
        Failed,     // an answer was missing or bad: the mirror is as it was
    };

    // The settings the 21 answers give, converted.
    struct Values {
        QString InFormat, OutFormat;
        double InAspect = 0, OutAspect = 0;
        int HFilterType = 0, VFilterType = 0;
        int HFilterValue = 0, VFilterValue = 0;
        int InFraming = 0, OutFraming = 0, PulsePhase = 0;
        double ConvZoom = 0, ConvVScale = 0;
        double InPanX = 0, InPanY = 0, OutPanX = 0, OutPanY = 0;
        double OutWinWidth = 0, OutWinLeft = 0, OutWinHeight = 0, OutWinTop = 0;
    };

    explicit ReadBack(const ActionServices &services) : s_(services) {}

    // The Options panel's "Read Box Parameters". Reports its own errors.
    void cmdReadRemote_Click() { run(); }
    // The same, saying how it ended (the hardware preset load stores the screen state only
    // when nothing went wrong).
    Outcome run();

    // One answer converted and checked, into `values`; the reason when it cannot be used.
    // `index` is the query's place (0..20) in queries().
    static std::optional<QString> take(int index, const QString &answer, Values &values);
    static const QStringList &queries();

private:
    void commit(const Values &v);

    ActionServices s_;
};

} // namespace jvane
