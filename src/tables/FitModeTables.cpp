/*
 * Holds the converter's starting values for each combination of input class, output class and fit
 * mode, and writes them into or reads them from a VariantTable. The bitmask blocks in Blocks
 * assign the distinct value sets in Rows to keys. buildKeyMap expands those blocks at compile time
 * into one row number per key, and the static_asserts stop the build if the blocks break the
 * table's rules. FillConvTypeTable walks that map to store eight parameters per covered key, and
 * readFitModeValues reads the same eight back as doubles.
 */
#include "tables/FitModeTables.h"

#include "common/Numbers.h"

#include <initializer_list>

namespace jvane {

namespace {

// One distinct set of starting values. Many keys share a set, so the data is held as the sets
// and the blocks of keys that use each one; the compile-time checks below make sure the blocks
// cover exactly the keys the converter's framings are defined for, each once.
struct FitRow {
    qint16 outPanX;
    qint16 outPanY;
    qint16 inPanX;
    qint16 inPanY;
    double convZoom;
    double convVScale;
    double inAspect;
    double outAspect;
};

// The aspect constants are the decimal values the converter expects, not 16/9 and 4/3.
// A few values differ from their neighbours and are kept exactly as they stand: the 1.7778
// aspects of rows 5 and 10, the -240 of key (7, 2, 0) and the 240 of keys (2, 6, 0) and
// (2, 7, 0), although the 1280-pixel raster of those keys would suggest 160.
constexpr std::array<FitRow, 16> Rows = {{
    /*  0 */ {0, 0, 0, 0, 1, 1, 1.77778, 1.77778},
    /*  1 */ {0, 0, 240, 0, 1.33333, 1, 1.77778, 1.33333},
    /*  2 */ {0, 0, 0, 0, 1.01, 1.33333, 1.77778, 1.33333},
    /*  3 */ {0, -59, 0, 0, 1.01, 1, 1.77778, 1.33333},
    /*  4 */ {0, 1, 240, 0, 1.33333, 1, 1.77778, 1.33333},
    /*  5 */ {0, 1, 240, 0, 1.33333, 1, 1.7778, 1.33333},
    /*  6 */ {0, 1, 0, 0, 1, 1.33333, 1.77778, 1.33333},
    /*  7 */ {0, -69, 0, 0, 1, 1.012, 1.77778, 1.33333},
    /*  8 */ {-240, 0, 0, 0, 0.75, 1, 1.33333, 1.77778},
    /*  9 */ {-160, 0, 0, 0, 0.75, 1, 1.33333, 1.77778},
    /* 10 */ {-240, 0, 0, 0, 0.75, 1, 1.33333, 1.7778},
    /* 11 */ {0, 0, 0, 0, 1, 0.75, 1.33333, 1.77778},
    /* 12 */ {0, 0, 0, 61, 1, 1, 1.33333, 1.77778},
    /* 13 */ {0, 0, 0, 72, 1, 1, 1.33333, 1.77778},
    /* 14 */ {0, 0, 0, 0, 1, 1, 1.33333, 1.33333},
    /* 15 */ {0, 0, 0, 0, 1, 1, 1.33333, 1.77778},
}};

// Turns a list of small numbers into a bitmask: members({0, 1, 2}) is 7, members({6}) is 64 and
// members({10}) is 1024. Each number must be below the bit width of unsigned.
constexpr unsigned members(std::initializer_list<int> list)
{
    unsigned mask = 0;
    for (int m : list)
        mask |= 1u << m;
    return mask;
}

// Every combination of input class, output class and fit mode in a block holds row `row`.
struct KeyBlock {
    unsigned inputs;
    unsigned outputs;
    unsigned modes;
    int row;
};

constexpr KeyBlock Blocks[] = {
    {members({0, 1, 2}), members({0, 1, 2}), members({0, 1, 2}), 0},
    {members({0, 1, 2}), members({6}), members({0}), 1},
    {members({0, 1, 2}), members({6}), members({1}), 2},
    {members({0, 1, 2}), members({6}), members({2}), 3},
    {members({0, 1}), members({7}), members({0}), 4},
    {members({2}), members({7}), members({0}), 5},
    {members({0, 1, 2}), members({7}), members({1}), 6},
    {members({0, 1, 2}), members({7}), members({2}), 7},
    {members({6}), members({0, 1}), members({0}), 8},
    {members({7}), members({0, 2}), members({0}), 8},
    {members({6}), members({2}), members({0}), 9},
    {members({7}), members({1}), members({0}), 10},
    {members({6, 7}), members({0, 1, 2}), members({1}), 11},
    {members({6}), members({0, 1, 2}), members({2}), 12},
    {members({7}), members({0, 1, 2}), members({2}), 13},
    {members({10}), members({2}), members({2}), 13},
    {members({6, 7, 10}), members({6, 7}), members({0, 1, 2}), 14},
    {members({10}), members({0, 1}), members({0, 1, 2}), 15},
    {members({10}), members({2}), members({0, 1}), 15},
};

constexpr int InClasses = FitInputClassMax + 1;
constexpr int OutClasses = FitOutputClassMax + 1;
constexpr int Modes = FitModeMax + 1;

// The index is row-major, with the input class outermost and the fit mode innermost, so key (7, 2,
// 0) sits at (7 * OutClasses + 2) * Modes.
constexpr int keyIndex(int in, int out, int mode) { return (in * OutClasses + out) * Modes + mode; }

struct KeyMap {
    // Holds a row number per key, or -1 where no block covers the key; the flags below are read by
    // the static_asserts.
    std::array<int, InClasses * OutClasses * Modes> row{};
    int keys = 0;
    bool setTwice = false;
    bool outsideBounds = false;
    bool rowUnused = false;
};

constexpr KeyMap buildKeyMap()
{
    KeyMap map;
    map.row.fill(-1);
    std::array<bool, Rows.size()> used{};
    for (const KeyBlock &b : Blocks) {
        // The loops below visit only bits inside the bounds, so a bit beyond them would be dropped
        // silently; this check flags it instead. Because a block names input class 10, the build
        // passes only if FitInputClassMax is at least 10.
        if ((b.inputs >> InClasses) != 0 || (b.outputs >> OutClasses) != 0 || (b.modes >> Modes) != 0
            || b.row < 0 || b.row >= int(Rows.size()))
            map.outsideBounds = true;
        for (int in = 0; in < InClasses; ++in) {
            for (int out = 0; out < OutClasses; ++out) {
                for (int mode = 0; mode < Modes; ++mode) {
                    if (!((b.inputs >> in) & 1u) || !((b.outputs >> out) & 1u) || !((b.modes >> mode) & 1u))
                        continue;
                    int &cell = map.row[keyIndex(in, out, mode)];
                    // A key that already holds a row means two blocks overlap. The later block's
                    // row wins in the map, but the flag fails the build.
                    if (cell != -1)
                        map.setTwice = true;
                    cell = b.row;
                    used[b.row] = true;
                    // Counts every key written. The 19 blocks write 90 in all; the first block
                    // alone covers 3 x 3 x 3 = 27.
                    ++map.keys;
                }
            }
        }
    }
    for (bool u : used)
        if (!u)
            map.rowUnused = true;
    return map;
}

constexpr KeyMap Keys = buildKeyMap();
static_assert(!Keys.outsideBounds, "a key block lies outside the table's bounds");
static_assert(Keys.keys == 90, "the fit-mode table covers 90 keys");
static_assert(!Keys.setTwice, "a fit-mode key is set twice");
static_assert(!Keys.rowUnused, "every row of values belongs to some key");

} // namespace

std::optional<int> fitModeIndex(const QString &name)
{
    // Linear search with exact, case-sensitive comparison. The first matching index is returned,
    // and an unknown name gives nullopt.
    for (int i = 0; i < int(FitModeNames.size()); ++i)
        if (name == QLatin1String(FitModeNames[i]))
            return i;
    return std::nullopt;
}

void FillConvTypeTable(VariantTable &convTypeTable)
{
    // Parameters are numbered from 1 to FitParameterCount, and the put calls below use 1 to 8.
    convTypeTable.SetBounds({0, FitInputClassMax, 0, FitOutputClassMax, 0, FitModeMax, 1, FitParameterCount});
    for (int in = 0; in < InClasses; ++in) {
        for (int out = 0; out < OutClasses; ++out) {
            for (int mode = 0; mode < Modes; ++mode) {
                const int row = Keys.row[keyIndex(in, out, mode)];
                // Keys that no block covers get no values written.
                if (row < 0)
                    continue;
                const FitRow &r = Rows[row];
                const auto put = [&](int parameter, const QVariant &value) {
                    convTypeTable.SetValue({in, out, mode, parameter}, value);
                };
                put(1, QVariant::fromValue(r.outPanX));
                put(2, QVariant::fromValue(r.outPanY));
                put(3, QVariant::fromValue(r.inPanX));
                put(4, QVariant::fromValue(r.inPanY));
                put(5, r.convZoom);
                put(6, r.convVScale);
                put(7, r.inAspect);
                put(8, r.outAspect);
            }
        }
    }
}

void FillConvTypeList(VariantTable &convTypeList)
{
    // Three rows by two columns: row r holds FitModeNames[r] in column 0 and FitModeLabels[r] in
    // column 1.
    convTypeList.SetBounds({0, 2, 0, 1});
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 3; ++row)
            convTypeList.SetValue({row, column},
                                  QString::fromLatin1(column == 0 ? FitModeNames[row] : FitModeLabels[row]));
}

FitModeValues readFitModeValues(const VariantTable &convTypeTable, int inputClass, int outputClass,
                                const QVariant &fitMode)
{
    // Parameter numbers 1 to 8 must match those FillConvTypeTable writes. The fit mode is passed
    // through as the caller gives it.
    const auto cell = [&](int parameter) {
        return toDouble(convTypeTable.GetValue({inputClass, outputClass, fitMode, parameter}));
    };
    FitModeValues v;
    v.OutPanX = cell(1);
    v.OutPanY = cell(2);
    v.InPanX = cell(3);
    v.InPanY = cell(4);
    v.ConvZoom = cell(5);
    v.ConvVScale = cell(6);
    v.InAspect = cell(7);
    v.OutAspect = cell(8);
    return v;
}

} // namespace jvane
