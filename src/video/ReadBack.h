#pragma once

#include "common/SettingsMirror.h"
#include "common/WindowBusy.h"
#include "video/ActionServices.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace jvane {

class MendedValues;

// The converter's current settings read back into the settings mirror, then the whole mirror
// pushed again, so that panel and converter agree after the converter was changed elsewhere.
//
// Answer by answer: every good answer is applied; a setting the converter did not report in a
// usable way (silence, a refusal, a reply that cannot be read or never ends, a value no control
// can take) keeps the panel's current value, so the push never sends a default the converter
// never reported, and is named in the push's one box. Only when the operator goes on without
// the converter on the way (or the line breaks) is nothing applied: the answers that would
// decide the rest can no longer come.
class ReadBack {
public:
    enum class Outcome {
        Skipped,    // not in Local Control, or the converter was given up on the way: the mirror is as it was
        Applied,    // the mirror holds the converter's settings (the unusable ones kept) and has been pushed
        Failed,     // an error ended the read-back and was shown: the mirror is as it was
    };

    // The settings the 21 answers give, converted; each starts at the panel's current value.
    struct Values {
        SettingsMirror mirror;
        double ConvZoom = 1, ConvVScale = 1;
    };

    explicit ReadBack(const ActionServices &services) : s_(services) {}

    // The Options panel's "Read Box Parameters". Reports its own errors. Input is refused until
    // it has ended.
    void cmdReadRemote_Click()
    {
        WindowBusy::LongHold busy(s_.window);
        run();
    }
    // The same, saying how it ended (the hardware preset load stores the screen state unless an
    // error ended it).
    Outcome run();

    // One answer converted and checked, into `values`; the reason when it cannot be used (then
    // `values` is as it was). `index` is the query's place (0..20) in queries().
    static std::optional<QString> take(int index, const QString &answer, Values &values);
    static const QStringList &queries();

private:
    // The answers taken into the values, by query.
    using Answers = QList<std::optional<QString>>;
    // The answer to query `index` into `v` (and `taken`); an unusable one leaves `v` and is noted
    // in `found`. False when nothing more can be read (the converter given up, the line broken).
    bool read(int index, Values &v, MendedValues &found, Answers &taken);
    // The taken answers of these queries as a box names them ("\"out.w?\" with \"700\" and ..."),
    // and how many there were.
    static QString answered(const Answers &taken, std::initializer_list<const char *> asked, int &count);
    // Each window axis as the matte set-up takes it; an answer outside what a window on the
    // frame can be is named.
    static void fitWindow(Values &v, const Answers &taken, MendedValues &found);
    // Zoom factors out of the arrows' reach: the panel's, named; true when kept.
    static bool keepReachableZoom(const Values &panel, Values &v, const Answers &taken, MendedValues &found);
    bool answersCanCome() const;
    void commit(const Values &v);

    ActionServices s_;
};

} // namespace jvane
