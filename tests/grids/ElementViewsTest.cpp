// Where the editors show each value of an element, and what they call the columns of the values
// that differ between two versions: what the side-by-side view marks and lists and zyrn-cli diff
// prints.

#include "ElementViews.h"
#include "ChordGrids.h"
#include "PresetGrids.h"
#include "QtPrinters.h"
#include "Session.h"
#include "SessionCompare.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// One comparison case. A named change is made to a copy of a default session; the kind and slot
// say where to look in the comparison; Columns is the exact ordered list DifferingColumns must
// give.
struct TColumnsCase {
    const char *Name;
    TElementKind Kind;
    int Slot;
    std::function<void(TSession &)> Change; // made to B
    QStringList Columns;
};

// gtest uses this overload to print a case by its name in failure messages.
void PrintTo(const TColumnsCase &c, std::ostream *os) {
    *os << c.Name;
}

class DifferingColumnsOf : public ::testing::TestWithParam<TColumnsCase> {};

TEST_P(DifferingColumnsOf, NamesTheEditorsColumnsOnce) {
    const TColumnsCase &c = GetParam();
    TSession a;
    a.BuildSessionStrings();
    // b starts as a copy of a, with strings already built, so the only difference is what Change
    // does.
    TSession b = a;
    // Each Change ends by rebuilding the element's lines, so b's strings match its edited fields.
    c.Change(b);
    const TSessionComparison comparison = CompareSessions(a, b);
    // Finds the comparison entry for the case's kind and slot; the ASSERT stops the case if the
    // change produced no such entry.
    const auto e = std::find_if(
        comparison.Elements.begin(), comparison.Elements.end(),
        [&c](const TElementComparison &x) { return x.Kind == c.Kind && x.Slot == c.Slot; });
    ASSERT_NE(e, comparison.Elements.end());
    // Equality with the whole ordered list means a column named twice or out of order fails.
    EXPECT_EQ(DifferingColumns(*e), c.Columns);
}

// Gives every element type the same rebuild call for use inside the Change lambdas.
template <class Element> void Rebuild(Element &e) {
    e.BuildValString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DifferingColumnsOf,
    ::testing::Values(TColumnsCase{"PresetLayers",
                                   TElementKind::Preset,
                                   2,
                                   [](TSession &s) {
                                       // The expected list follows the order of the lines, not the
                                       // order of the edits; array indexes appear unchanged in the
                                       // names, as with Motif[2] giving "MOTIF 2 Vel-Hi", and
                                       // Drone.Position is named "DRONE Octave".
                                       TPreset &p = s.Presets[2];
                                       p.Drone.Position += 1;
                                       p.Pad.Position += 1;
                                       p.Motif[2].Velocity += 1;
                                       p.Motif[1].RhyLength += 1;
                                       p.LFO[2].Rate += 1;
                                       p.Mods[3].Dest += 1;
                                       Rebuild(p);
                                   },
                                   // In the order of the lines.
                                   {"PAD Position", "LFO 2 Rate", "DRONE Octave",
                                    "MOD 3 Destination", "MOTIF 2 Vel-Hi", "MOTIF 1 Rhym Len"}},
                      // One value shared by both motifs is one column, shown on the first motif's
                      // row; a value no grid shows is named by its parameter.
                      TColumnsCase{"PresetSharedAndUnshown",
                                   TElementKind::Preset,
                                   0,
                                   [](TSession &s) {
                                       TPreset &p = s.Presets[0];
                                       // Both motifs get the same value, which still counts as one
                                       // column.
                                       p.Motif[1].MinVelocity = p.Motif[2].MinVelocity = 70;
                                       Rebuild(p);
                                       // A line value is changed directly and the line rebuilt
                                       // with its prefix, bypassing the fields; no grid shows it,
                                       // so it is named by its parameter.
                                       p.Lines[0].Values[10] = 3;
                                       p.Lines[0].BuildValString(QStringLiteral("<PreL01-"));
                                   },
                                   {"Global Load (not in the grids)", "MOTIF 1 Vel-Low"}},
                      TColumnsCase{"PatternTypeAndSteps",
                                   TElementKind::Pattern,
                                   6,
                                   [](TSession &s) {
                                       TPattern &p = s.Patterns[6];
                                       p.PatType = 2;
                                       // Step indexes 4 and 15 are named "Step 5" and "Step 16",
                                       // counting from 1; beats below are numbered the same way.
                                       p.Steps[4] = 30;
                                       p.Steps[15] = 31;
                                       Rebuild(p);
                                   },
                                   {"Type", "Step 5", "Step 16"}},
                      TColumnsCase{"RhythmBeats",
                                   TElementKind::Rhythm,
                                   19,
                                   [](TSession &s) {
                                       s.Rhythms[19].Beats[0] = 128;
                                       s.Rhythms[19].Beats[11] = 0;
                                       Rebuild(s.Rhythms[19]);
                                   },
                                   {"Beat 1", "Beat 12"}},
                      TColumnsCase{"ChordChangesAndStructure",
                                   TElementKind::ChordSeq,
                                   2,
                                   [](TSession &s) {
                                       TChordSeq &c = s.ChordSeqs[2];
                                       // Section index 0, 1, 2 is named A, B, C; change and repeat
                                       // indexes are shown plus 1; the beat column is called "1/4
                                       // Notes".
                                       c.Sections[0].Changes[0].Beat += 1;
                                       c.Sections[1].Changes[2].Key += 1;
                                       c.Sections[2].Changes[5].Mode += 1;
                                       c.Repeats[3].Repeat += 1;
                                       c.Repeats[7].Section += 1;
                                       Rebuild(c);
                                   },
                                   {"A 1 1/4 Notes", "B 3 Key", "C 6 Mode", "Structure 4 Repeat",
                                    "Structure 8 Sect."}}),
    [](const ::testing::TestParamInfo<TColumnsCase> &info) {
        // The case name becomes the test's suffix, so names must be unique and valid gtest
        // identifiers.
        return std::string(info.param.Name);
    });

// Every cell the user can change shows exactly one value of the lines, so a difference in any
// of them is marked where it is seen. Not shown: the second motif's cells of the two values both
// motifs share, and LFO 3's probability, which is always 100%.
TEST(ElementViews, EveryEditablePresetCellShowsOneValue) {
    // Counts how many line values claim each (grid, row, column) cell.
    std::map<std::tuple<int, int, int>, int> shown;
    for (int line = 1; line <= PRESET_LINE_COUNT; ++line)
        for (int pos = 1; pos <= LINEELEMENTCOUNT[line - 1]; ++pos)
            for (const TViewPlace &p : ValueView(TElementKind::Preset, line, pos).Places)
                ++shown[{p.Grid, p.Row, p.Col}];
    // The distinct count must be taken before the next loop, because operator[] there inserts zero
    // entries for hidden cells and would enlarge the map.
    const std::size_t showing = shown.size();
    int cells = 0;
    for (const TPresetGridDef &def : PresetGridDefs())
        for (int row = 1; row <= def.Rows; ++row)
            for (int col = 1; col <= int(def.Columns.size()); ++col) {
                const TPresetColumn &c = def.Columns[std::size_t(col - 1)];
                // These are the two kinds of hidden cell named in the comment above.
                const bool hidden = (c.Rule == TPresetRule::SharedMotif && row == 2) ||
                                    (c.Rule == TPresetRule::LfoProb && row == 3);
                const int times = shown[{int(def.Grid), row, col}];
                EXPECT_EQ(times, hidden ? 0 : 1) << def.Name << " row " << row << " column " << col;
                cells += hidden ? 0 : 1;
            }
    // Every visible data cell holds exactly one value, so if the map was no larger than that
    // count, no value pointed anywhere else.
    EXPECT_EQ(int(showing), cells) << "no value shows outside the grids' data cells";
}

TEST(ElementViews, EveryChordCellShowsOneValue) {
    std::map<std::tuple<int, int, int>, int> shown;
    for (int pos = 1; pos <= CHORDSEQ_VAL_NUM; ++pos) {
        const TValueView view = ValueView(TElementKind::ChordSeq, 1, pos);
        // Every chord position has exactly one place.
        EXPECT_EQ(view.Places.size(), 1u) << "position " << pos;
        for (const TViewPlace &p : view.Places)
            ++shown[{p.Grid, p.Row, p.Col}];
    }
    // 18 change rows with 5 fields plus 8 structure entries with 2 fields make 106 cells; with one
    // place per position, this count means no two positions share a cell.
    EXPECT_EQ(shown.size(), std::size_t(18 * 5 + 8 * 2));
}

TEST(ElementViews, PositionsBeyondTheLayoutHaveANameButNoPlace) {
    for (const auto &[kind, line, position] :
         {std::tuple{TElementKind::Pattern, 1, 18}, std::tuple{TElementKind::Rhythm, 1, 33},
          std::tuple{TElementKind::Preset, 9, 13}, std::tuple{TElementKind::ChordSeq, 1, 107}}) {
        // These positions lie past each layout: they have no place, but keep the same name
        // ValueName gives, so a comparison can still label them.
        const TValueView view = ValueView(kind, line, position);
        EXPECT_TRUE(view.Places.empty()) << view.Name.toStdString();
        EXPECT_EQ(view.Name, ValueName(kind, line, position));
    }
}

} // namespace
