#pragma once

#include "common/SettingsMirror.h"

#include <QString>
#include <QVariant>

#include <array>

namespace jvane::schema {

// How a settings column holds its mirror member.
enum class Holds {
    FormatCode,  // text member, a number or a text in the file; an empty code is written as 0
    Whole,       // 16-bit whole number
    Number,      // double
    ZoomLock,    // text "1" or "0"
    Filter,      // kept with its own type, when it is a 16-bit number; empty is written as Null
    RgbTotal,    // 16-bit whole number, kept only while the input is analog RGB (else 0)
};

// Where an empty Mat_wo / Mat_ho of the screen state takes its value from.
enum class EmptyFrom { Fixed, OutputWidth, OutputHeight };

// The zoom factors must lie where the zoom arrows can take them.
enum class ZoomAxis { None, Horizontal, Vertical };

// One of the 31 settings columns that the screen state (INITIAL), the setting files (saved)
// and the exchange files share. This one list makes the tables, reads and writes the settings
// record and copies setting files between databases, so a column cannot be known to one of
// them and missing from another.
struct SettingsColumn {
    const char *name;       // as the tables spell it
    const char *writtenAs;  // the spelling the writers have always used (nullptr: `name`)
    Holds holds;
    QString SettingsMirror::*text = nullptr;
    int SettingsMirror::*whole = nullptr;
    double SettingsMirror::*number = nullptr;
    QVariant SettingsMirror::*variant = nullptr;
    double empty = 0;              // what an empty cell reads as (and the copy writes for it)
    bool zeroIsEmpty = false;      // a stored 0 reads as `empty` too
    bool zeroWritesEmpty = false;  // a 0 in the mirror is written as `empty`
    EmptyFrom emptyFrom = EmptyFrom::Fixed;
    ZoomAxis zoom = ZoomAxis::None;
    // The copy carries it only when the source has it (exchange files made before it was
    // copied lack it) and leaves a target without it alone.
    bool carriedWhenPresent = false;

    QString columnName() const { return QLatin1String(name); }
    QString writtenName() const { return QLatin1String(writtenAs ? writtenAs : name); }
    QString sqlType() const;
    // What a column added to rows that never had it holds: the value its empty cell reads as,
    // or Null where that depends on the output standard in force.
    QVariant fill() const;
    // The copy replaces a stored 0 where the reading does, except in the zoom factors, which
    // it carries over as they are.
    bool copyZeroIsEmpty() const { return zeroIsEmpty && zoom == ZoomAxis::None; }
    // What the copy writes for an empty cell: 16-bit whole numbers and doubles as the column
    // holds them.
    QVariant copyDefault() const;
};

inline constexpr int SettingsColumnCount = 31;
const std::array<SettingsColumn, SettingsColumnCount> &settingsColumns();

} // namespace jvane::schema
