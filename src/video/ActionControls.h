#pragma once

#include "video/PatternLock.h"
#include "video/VideoControls.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace jvane {

struct ColorValues;

// What the converter actions' controls show, kept apart from their widgets: the logic writes
// it, the views draw it on displayChanged().
class ActionControls : public QObject {
    Q_OBJECT
public:
    ActionControls();

    ButtonLook cmdPattern;      // "Test Pattern"
    ButtonLook cmdFreeze;       // "Freeze" / "Unfreeze": the caption is the freeze state
    ButtonLook cmdResetTools;   // cmdReset(1), "Reset!"
    ButtonLook cmdBump;
    ButtonLook cmdVersion;
    ButtonLook cmdReadRemote;
    std::array<ButtonLook, 24> cmdPreset;

    // The pattern list: its entries, whether it takes a choice, the text it shows.
    QStringList patternNames;
    bool patternListEnabled = false;
    QString patternText;
    // The other controls the patterns hold while they are on.
    PatternLock patternLock;

    // Every button in the scheme's colours; the patterns and freeze keep their state's colour.
    void paint(const ColorValues &colors, bool patternsOn);

    void changed() { Q_EMIT displayChanged(); }

Q_SIGNALS:
    void displayChanged();
};

} // namespace jvane
