/*
 * Builds the auto-framing and genlock rule tables at compile time, then copies them into
 * VariantTable objects. Each framing rule is a 9×8 grid of three-character cells, indexed by input
 * and output standard, and each digit in a cell becomes one table entry. The genlock rules pair
 * code sets with framing-pair bitmasks, and buildGenlockMap expands them into a flat bool array.
 * The static_asserts check the cell counts against the header's constants, and also check that no
 * combination is listed twice, so a wrong edit stops the build.
 */
#include "video/RuleTables.h"

#include "video/CodeSet.h"

#include <QtGlobal>

#include <array>
#include <initializer_list>

namespace jvane {

namespace {

// Codes (21) sizes each code axis so that it covers 0..CodeMax.
constexpr int CodeMax = 20;
constexpr int Codes = CodeMax + 1;

// ---- Auto framing --------------------------------------------------------------------------

// Rows are input standards, columns output standards. Each cell gives the framing for framing
// index 1, 2 and 3 in that order, "-" where there is no rule.
constexpr std::array<int, 9> FramingInputs = {0, 1, 2, 10, 12, 13, 14, 15, 20};
// Grid rows and columns are positions, not codes. These arrays turn a position back into its
// standard code, so a code that is not listed gets no cells on that side.
constexpr std::array<int, 8> FramingOutputs = {0, 1, 2, 10, 12, 13, 14, 15};
using FramingGrid = std::array<std::array<const char *, 8>, 9>;

// Third index: input framing; value: output framing.
constexpr FramingGrid OutFramingRules = {{
    /*  0 */ {"123", "1-2", "122", "123", "123", "--1", "--2", "122"},
    /*  1 */ {"13-", "12-", "12-", "13-", "13-", "11-", "22-", "12-"},
    /*  2 */ {"12-", "12-", "12-", "12-", "12-", "11-", "22-", "12-"},
    /* 10 */ {"123", "1-2", "122", "123", "123", "--1", "--2", "122"},
    /* 12 */ {"123", "1-2", "122", "123", "123", "--1", "--2", "122"},
    /* 13 */ {"3--", "2--", "2--", "3--", "3--", "1--", "2--", "2--"},
    /* 14 */ {"-3-", "-2-", "-2-", "-3-", "-3-", "-1-", "-2-", "-2-"},
    /* 15 */ {"12-", "12-", "12-", "12-", "12-", "11-", "22-", "12-"},
    /* 20 */ {"-2-", "-2-", "-2-", "-2-", "-2-", "-1-", "-2-", "-2-"},
}};

// Third index: output framing; value: input framing.
constexpr FramingGrid InFramingRules = {{
    /*  0 */ {"123", "12-", "122", "123", "123", "3--", "-3-", "12-"},
    /*  1 */ {"1-2", "12-", "12-", "1-2", "1-2", "2--", "-2-", "12-"},
    /*  2 */ {"12-", "12-", "12-", "1-2", "1-2", "2--", "-2-", "12-"},
    /* 10 */ {"123", "13-", "12-", "123", "123", "3--", "-3-", "12-"},
    /* 12 */ {"123", "13-", "12-", "123", "123", "3--", "-3-", "12-"},
    /* 13 */ {"--1", "-1-", "-1-", "--1", "--1", "1--", "-1-", "-1-"},
    /* 14 */ {"--2", "-2-", "-2-", "--2", "--2", "2--", "-2-", "-2-"},
    /* 15 */ {"1-2", "12-", "12-", "12-", "12-", "2--", "-2-", "12-"},
    /* 20 */ {"-2-", "-2-", "-2-", "-2-", "-2-", "2--", "-2-", "-2-"},
}};

// Cells of a grid; -1 when a cell text is malformed (not three of "-", "1", "2", "3").
constexpr int framingCells(const FramingGrid &grid)
{
    // Counts the digit characters in every cell. For example, row 0 of OutFramingRules contributes
    // 3+2+3+3+3+1+1+3 = 19.
    int count = 0;
    for (const auto &row : grid) {
        for (const char *cell : row) {
            for (int i = 0; i < 3; ++i) {
                const char c = cell[i];
                // A shorter cell meets its '\0' here and returns -1 before cell[3] is read.
                if (c == '1' || c == '2' || c == '3')
                    ++count;
                else if (c != '-')
                    return -1;
            }
            // Without this check, a four-character cell such as "1231" would pass with its first
            // three characters counted.
            if (cell[3] != '\0')
                return -1;
        }
    }
    return count;
}

// A malformed cell gives -1, which can never equal the constant, so it fails here as well.
static_assert(framingCells(OutFramingRules) == OutFramingCellCount, "output framing rules: 129 cells");
static_assert(framingCells(InFramingRules) == InFramingCellCount, "input framing rules: 118 cells");

// Writes one entry per digit at (input code, output code, framing) and leaves '-' positions unset.
// For example, OutFramingRules row 13, column 1 reads "2--": input framing 1 on code 13 maps to
// output framing 2 on code 1, and framings 2 and 3 stay empty.
void fillFramingTable(VariantTable &table, const FramingGrid &grid)
{
    for (std::size_t r = 0; r < FramingInputs.size(); ++r) {
        for (std::size_t c = 0; c < FramingOutputs.size(); ++c) {
            for (int framing = 1; framing <= 3; ++framing) {
                // The framing runs 1..3, and the cell characters are indexed 0..2.
                const char value = grid[r][c][framing - 1];
                if (value != '-')
                    table.SetValue({FramingInputs[r], FramingOutputs[c], framing},
                                   QVariant::fromValue(qint16(value - '0')));
            }
        }
    }
}

// ---- Genlock -------------------------------------------------------------------------------

struct FramingPair {
    int in;
    int out;
};

// One bit per (input framing, output framing) pair.
constexpr quint32 framingPairs(std::initializer_list<FramingPair> list)
{
    // Each pair sets bit (in−1)·3+(out−1), in 0..8. For example, {3, 2} sets bit 7. A repeated
    // pair only sets the same bit again.
    quint32 mask = 0;
    for (const FramingPair &p : list)
        mask |= quint32(1) << ((p.in - 1) * 3 + (p.out - 1));
    return mask;
}

// A rule allows every combination of a code in `inputs` with a code in `outputs` (membership is
// tested with inCodeSet) and with each framing pair in `framings`, under clock 0 and also clock 1
// when slowClockToo is set.
struct GenlockRule {
    quint32 inputs;
    quint32 outputs;
    quint32 framings;
    bool slowClockToo;   // false: the regular HD clock only
};

constexpr quint32 Ntsc60 = codeSet({0, 10, 12});   // 525-NTSC, 1080i-60, 720p-60
// Same sets the three diagonal pairs; FieldFieldFrameFrame omits the 3/2 pair.
constexpr quint32 Same = framingPairs({{1, 1}, {2, 2}, {3, 3}});
constexpr quint32 FieldFieldFrameFrame = framingPairs({{1, 1}, {2, 2}});

// The rules form a union, so their order does not matter. Two rules that cover the same
// combination trip setTwice instead.
constexpr GenlockRule GenlockRules[] = {
    {Ntsc60, Ntsc60, Same, true},
    {Ntsc60, codeSet({1}), framingPairs({{3, 2}}), true},
    {Ntsc60, codeSet({13}), framingPairs({{3, 1}}), true},
    {Ntsc60, codeSet({14}), framingPairs({{3, 2}}), true},
    {codeSet({1}), Ntsc60, framingPairs({{2, 3}}), true},
    {codeSet({1}), codeSet({1}), FieldFieldFrameFrame, true},
    {codeSet({1}), codeSet({13}), framingPairs({{2, 1}}), true},
    {codeSet({1}), codeSet({14}), framingPairs({{2, 2}}), true},
    {codeSet({2}), codeSet({2}), FieldFieldFrameFrame, true},
    {codeSet({2}), codeSet({15}), FieldFieldFrameFrame, false},
    {codeSet({13}), Ntsc60, framingPairs({{1, 3}}), true},
    {codeSet({13}), codeSet({1}), framingPairs({{1, 2}}), true},
    {codeSet({13}), codeSet({13}), framingPairs({{1, 1}}), true},
    {codeSet({13}), codeSet({14}), framingPairs({{1, 2}}), true},
    {codeSet({14}), Ntsc60, framingPairs({{2, 3}}), true},
    {codeSet({14}), codeSet({1}), framingPairs({{2, 2}}), true},
    {codeSet({14}), codeSet({13}), framingPairs({{2, 1}}), true},
    {codeSet({14}), codeSet({14}), framingPairs({{2, 2}}), true},
    {codeSet({15}), codeSet({2}), FieldFieldFrameFrame, true},
    // 1080i-50 out runs with the regular clock only.
    {codeSet({15}), codeSet({15}), FieldFieldFrameFrame, false},
};

// Mixed-radix index with dimensions in 21, out 21, clock 2, input framing 3, output framing 3. For
// example, (1, 13, 0, 2, 1) gives ((((1·21+13)·2+0)·3+1)·3+0) = 615.
constexpr int genlockIndex(int in, int out, int clock, int inFraming, int outFraming)
{
    return (((in * Codes + out) * 2 + clock) * 3 + (inFraming - 1)) * 3 + (outFraming - 1);
}

struct GenlockMap {
    // 21·21·2·3·3 = 7938 cells, all false at the start.
    std::array<bool, Codes * Codes * 2 * 3 * 3> allowed{};
    int cells = 0;
    bool setTwice = false;
};

// This runs at compile time to initialise Genlock. The first rule alone allows 3·3·2·3 = 54 cells,
// and the rules together allow 122.
constexpr GenlockMap buildGenlockMap()
{
    GenlockMap map;
    for (const GenlockRule &rule : GenlockRules) {
        for (int in = 0; in < Codes; ++in) {
            for (int out = 0; out < Codes; ++out) {
                if (!inCodeSet(rule.inputs, in) || !inCodeSet(rule.outputs, out))
                    continue;
                // Clock 1 is tried only when slowClockToo is set.
                for (int clock = 0; clock <= (rule.slowClockToo ? 1 : 0); ++clock) {
                    for (int fi = 1; fi <= 3; ++fi) {
                        for (int fo = 1; fo <= 3; ++fo) {
                            if (!((rule.framings >> ((fi - 1) * 3 + (fo - 1))) & 1u))
                                continue;
                            bool &cell = map.allowed[genlockIndex(in, out, clock, fi, fo)];
                            // A combination already set marks the map, and the assert below
                            // rejects it.
                            if (cell)
                                map.setTwice = true;
                            cell = true;
                            // Every write is counted, so while setTwice stays false, cells equals
                            // the number of allowed combinations.
                            ++map.cells;
                        }
                    }
                }
            }
        }
    }
    return map;
}

constexpr GenlockMap Genlock = buildGenlockMap();
static_assert(Genlock.cells == GenlockCellCount, "the genlock table allows 122 combinations");
static_assert(!Genlock.setTwice, "a genlock combination is listed twice");

} // namespace

// Both tables share the same bounds, and each is filled from its own grid.
void FillAutoFramingTables(VariantTable &inFramingTable, VariantTable &outFramingTable)
{
    inFramingTable.SetBounds({0, CodeMax, 0, CodeMax, 1, 3});
    outFramingTable.SetBounds({0, CodeMax, 0, CodeMax, 1, 3});
    fillFramingTable(outFramingTable, OutFramingRules);
    fillFramingTable(inFramingTable, InFramingRules);
}

void FillGenlockTable(VariantTable &genlockTable)
{
    // The bounds follow genlockIndex's dimension order. Only the allowed cells are written, and
    // every other cell stays unset.
    genlockTable.SetBounds({0, CodeMax, 0, CodeMax, 0, 1, 1, 3, 1, 3});
    for (int in = 0; in < Codes; ++in)
        for (int out = 0; out < Codes; ++out)
            for (int clock = 0; clock <= 1; ++clock)
                for (int fi = 1; fi <= 3; ++fi)
                    for (int fo = 1; fo <= 3; ++fo)
                        if (Genlock.allowed[genlockIndex(in, out, clock, fi, fo)])
                            genlockTable.SetValue({in, out, clock, fi, fo},
                                                  QVariant::fromValue(qint16(GenlockInputVideo)));
}

} // namespace jvane
