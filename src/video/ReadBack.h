#pragma once

#include "video/ActionServices.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace jvane {

class MendedValues;

// The converter's current settings read back into the settings mirror, then the whole mirror
// pushed again, so that panel and converter agree after the converter was changed elsewhere.
//
// Answer by answer: every good answer is applied; a bad or missing one leaves its setting at the
// setting's default and is named in the push's one box (not when the link has already shown it
// in its own "not valid" box). Only when the operator goes on without the converter on the way
// is nothing applied: the answers that would decide the rest can no longer come.
class ReadBack {
public:
    enum class Outcome {
        Skipped,    // not in Local Control, or the converter was given up on the way: the mirror is as it was
        Applied,    // the mirror holds the converter's settings (bad ones mended) and has been pushed
        Failed,     // an error ended the read-back and was shown: the mirror is as it was
    };

    // The settings the 21 answers give, converted; each starts at its default.
    struct Values {
        QString InFormat = QStringLiteral("0"), OutFormat = QStringLiteral("0");
        double InAspect = 1.333, OutAspect = 1.333;
        int HFilterType = 1, VFilterType = 1;
        int HFilterValue = 0, VFilterValue = 0;
        int InFraming = 3, OutFraming = 1, PulsePhase = 0;
        double ConvZoom = 1, ConvVScale = 1;
        double InPanX = 0, InPanY = 0, OutPanX = 0, OutPanY = 0;
        // 0: the full frame of the output standard (the push makes it so).
        double OutWinWidth = 0, OutWinLeft = 0, OutWinHeight = 0, OutWinTop = 0;
    };

    explicit ReadBack(const ActionServices &services) : s_(services) {}

    // The Options panel's "Read Box Parameters". Reports its own errors.
    void cmdReadRemote_Click() { run(); }
    // The same, saying how it ended (the hardware preset load stores the screen state unless an
    // error ended it).
    Outcome run();

    // One answer converted and checked, into `values`; the reason when it cannot be used (then
    // `values` is as it was). `index` is the query's place (0..20) in queries().
    static std::optional<QString> take(int index, const QString &answer, Values &values);
    static const QStringList &queries();

private:
    static std::optional<QString> convert(int index, const QString &answer, Values &values);
    // The answer to query `index` into `v`, or its default with the reason noted in `found`.
    // False when the converter has been given up (nothing more can be read).
    bool read(int index, Values &v, MendedValues &found);
    bool answersCanCome() const;
    void commit(const Values &v);

    ActionServices s_;
};

} // namespace jvane
