/*
 * Builds the one table of the 31 settings columns from small constexpr helpers and derives from
 * each column its SQL type, the value a newly added column is filled with, and the value a copy
 * writes for an empty cell. Each helper sets exactly one member pointer, the one that matches how
 * the column holds its value, and leaves the others null. The table is a function-local static
 * built on the first call to settingsColumns(), and every later caller shares it.
 */
#include "data/SettingsColumns.h"

namespace jvane::schema {

namespace {

using M = SettingsMirror;

// Used for the FormatCode and ZoomLock columns. With writtenAs left null, writtenName() falls back
// to `name`.
constexpr SettingsColumn text(const char *name, Holds holds, QString M::*member, double empty)
{
    return {name, nullptr, holds, member, nullptr, nullptr, nullptr, empty};
}

// Holds defaults to Whole and is passed as RgbTotal only for Add_19 and Add_20. The two flags are
// set after construction because the brace list fills members in order and stops at `empty`.
// Input_Hor_Pos sets zeroWritesEmpty with empty 22, so a 0 in the mirror is written as 22.
constexpr SettingsColumn whole(const char *name, const char *writtenAs, int M::*member, double empty,
                               bool zeroIsEmpty = false, bool zeroWritesEmpty = false, Holds holds = Holds::Whole)
{
    SettingsColumn c{name, writtenAs, holds, nullptr, member, nullptr, nullptr, empty};
    c.zeroIsEmpty = zeroIsEmpty;
    c.zeroWritesEmpty = zeroWritesEmpty;
    return c;
}

// Mat_wo and Mat_ho pass OutputWidth or OutputHeight here, which makes fill() return Null for
// them. Zoom_x and Zoom_y are the only columns that pass a zoom axis.
constexpr SettingsColumn number(const char *name, double M::*member, double empty, bool zeroIsEmpty = false,
                                bool zeroWritesEmpty = false, EmptyFrom emptyFrom = EmptyFrom::Fixed,
                                ZoomAxis zoom = ZoomAxis::None)
{
    SettingsColumn c{name, nullptr, Holds::Number, nullptr, nullptr, member, nullptr, empty};
    c.zeroIsEmpty = zeroIsEmpty;
    c.zeroWritesEmpty = zeroWritesEmpty;
    c.emptyFrom = emptyFrom;
    c.zoom = zoom;
    return c;
}

constexpr SettingsColumn filter(const char *name, QVariant M::*member, double empty)
{
    return {name, nullptr, Holds::Filter, nullptr, nullptr, nullptr, member, empty};
}

// Takes the column by value and returns the changed copy, so a call can wrap a helper inside the
// constant initialiser.
constexpr SettingsColumn carried(SettingsColumn c)
{
    c.carriedWhenPresent = true;
    return c;
}

} // namespace

// Only Number and ZoomLock have a type of their own. The other four kinds fall out of the switch
// and get INTEGER.
QString SettingsColumn::sqlType() const
{
    switch (holds) {
    case Holds::Number:
        return QStringLiteral("REAL");
    case Holds::ZoomLock:
        return QStringLiteral("TEXT");
    case Holds::FormatCode:
    case Holds::Whole:
    case Holds::Filter:
    case Holds::RgbTotal:
        break;
    }
    return QStringLiteral("INTEGER");
}

// The emptyFrom check comes before the holds check, so Mat_wo gives Null even though it holds a
// Number. Zoom_x gives the double 1.0, Zoom_Type (empty 1) gives the text "1", Input_Framing gives
// the int 3, and the FormatCode columns give the int 0.
QVariant SettingsColumn::fill() const
{
    if (emptyFrom != EmptyFrom::Fixed)
        return {};
    switch (holds) {
    case Holds::Number:
        return empty;
    case Holds::ZoomLock:
        return QString::number(int(empty));
    case Holds::FormatCode:
    case Holds::Whole:
    case Holds::Filter:
    case Holds::RgbTotal:
        break;
    }
    return int(empty);
}

// Unlike fill(), this ignores emptyFrom, so Mat_wo copies as the double 0. Whole-number kinds are
// truncated to qint16: Input_Ver_Pos gives 20. ZoomLock gives Null.
QVariant SettingsColumn::copyDefault() const
{
    switch (holds) {
    case Holds::Number:
        return empty;
    case Holds::ZoomLock:
        return {};
    case Holds::FormatCode:
    case Holds::Whole:
    case Holds::Filter:
    case Holds::RgbTotal:
        break;
    }
    return QVariant::fromValue(qint16(empty));
}

const std::array<SettingsColumn, SettingsColumnCount> &settingsColumns()
{
    // In the order the settings record is read. Five columns are written in the lower-case
    // spelling the settings have always been saved under; names match without regard to case.
    static const std::array<SettingsColumn, SettingsColumnCount> columns{{
        text("Input_Format", Holds::FormatCode, &M::InFormat, 0),
        text("Output_Format", Holds::FormatCode, &M::OutFormat, 0),
        whole("Add_2", nullptr, &M::HdOutSlow, 0),
        whole("Input_Hor_Pos", nullptr, &M::RGBHOffset, 22, false, true),
        whole("Input_Ver_Pos", nullptr, &M::RGBVOffset, 20, false, true),
        whole("Genlock", nullptr, &M::GenlockMode, 0),
        number("Input_Aspect", &M::InAspect, 1.333),
        number("Output_Aspect", &M::OutAspect, 1.333),
        whole("Input_Framing", "input_framing", &M::InFraming, 3, true),
        whole("Frame_Update", "frame_update", &M::OutFraming, 1, true),
        whole("Pulse_Phase", "pulse_phase", &M::PulsePhase, 0),
        number("Zoom_Val", &M::ZoomStep, 100, true),
        number("Zoom_x", &M::HZoom, 1.0, true, true, EmptyFrom::Fixed, ZoomAxis::Horizontal),
        number("Zoom_y", &M::VZoom, 1.0, true, true, EmptyFrom::Fixed, ZoomAxis::Vertical),
        carried(text("Zoom_Type", Holds::ZoomLock, &M::ZoomLock, 1)),
        number("Pani", &M::InPanX, 0),
        number("Scani", &M::InPanY, 0),
        number("Pano", &M::OutPanX, 0),
        number("Scano", &M::OutPanY, 0),
        filter("VF_Type", &M::VFilterType, 1),
        filter("Vertical_Filter", &M::VFilterValue, 0),
        filter("HF_Type", &M::HFilterType, 1),
        filter("Horizontal_Filter", &M::HFilterValue, 0),
        number("Mat_OnOff", &M::MatteOn, 0),
        number("Mat_xo", &M::OutWinLeft, 0),
        number("Mat_wo", &M::OutWinWidth, 0, false, false, EmptyFrom::OutputWidth),
        number("Mat_yo", &M::OutWinTop, 0),
        number("Mat_ho", &M::OutWinHeight, 0, false, false, EmptyFrom::OutputHeight),
        whole("Add_1", nullptr, &M::StoredAdd1, 1),
        carried(whole("Add_19", "add_19", &M::InTotalHInt, 0, false, false, Holds::RgbTotal)),
        carried(whole("Add_20", "add_20", &M::InTotalVInt, 0, false, false, Holds::RgbTotal)),
    }};
    // The reference stays valid for the rest of the program, because the array is static.
    return columns;
}

} // namespace jvane::schema
