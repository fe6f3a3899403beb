// Every column of the five preset grids: its first and last entry, committed on the working
// preset, land in the right value of the right line and nowhere else. Lines and positions are
// written out here (lines 0 to 9, positions from 0), not taken from the production tables.

#include "GridFixture.h"
#include "PresetGrids.h"

#include <QSignalSpy>

namespace {

struct TSpot {
    int Line = -1;
    int Pos = -1;
    int Value = 0;
};

struct TColumnCase {
    TPresetGrid Grid;
    int Row;
    int Col;
    const char *Title;
    const char *FirstText;
    int FirstValue;
    const char *LastText;
    int LastValue;
    int Line;
    int Pos;
    // A second value the same commit sets: a new destination resets the slot's "Dest Val".
    TSpot AlsoFirst = {};
    TSpot AlsoLast = {};
};

std::vector<TColumnCase> ColumnCases() {
    using G = TPresetGrid;
    std::vector<TColumnCase> cases = {
        {G::Drone, 1, 1, "Midi", "01 -  All", 0, "16 - DIN B", 111, 1, 8},
        {G::Drone, 1, 2, "On", "Off", 0, "On", 1, 2, 11},
        {G::Drone, 1, 3, "Octave", "2", 2, "6", 6, 2, 0},
        {G::Drone, 1, 4, "Notes", "1 - x - x", 1, "1 - 5 - 8", 4, 2, 1},
        {G::Drone, 1, 5, "Trigger", "► None", 1, "●●●● █▌ ██▌", 19, 2, 2},

        {G::Pad, 1, 1, "Midi", "01 -  All", 0, "16 - DIN B", 111, 0, 8},
        {G::Pad, 1, 2, "On", "Off", 0, "On", 1, 3, 11},
        {G::Pad, 1, 3, "Position", "1", 1, "100", 100, 0, 0},
        {G::Pad, 1, 4, "Strum", "None", 1, "3+1/8", 7, 0, 2},
        {G::Pad, 1, 5, "Range", "1", 1, "100", 100, 1, 0},
        {G::Pad, 1, 6, "Spread", "3rds", 1, "1+(3&7)", 6, 1, 2},
        {G::Pad, 1, 7, "Poly", "1", 1, "4", 4, 1, 10},
        {G::Pad, 1, 8, "Invert", "Off", 0, "On", 1, 3, 10},
        {G::Pad, 1, 9, "Quantize", "1/4", 1, "None", 3, 5, 10},
        {G::Pad, 1, 10, "Velocity", "0", 0, "127", 127, 4, 9},

        // The two shared values are edited on row 1 only.
        {G::Motif, 1, 5, " Low", "0", 0, "99", 99, 7, 9},
        {G::Motif, 1, 13, "Vari", "0%", 0, "100%", 10, 0, 9},

        {G::LFO, 1, 3, "Probability", "0%", 0, "100%", 100, 3, 7},
        {G::LFO, 2, 3, "Probability", "0%", 0, "100%", 100, 7, 7},
    };
    // Motif 1 and motif 2: the same positions on lines of their own.
    struct TMotifCol {
        int Col;
        const char *Title, *FirstText;
        int FirstValue;
        const char *LastText;
        int LastValue, Line1, Line2, Pos;
    };
    const TMotifCol motif[] = {
        {1, "Midi", "01 -  All", 0, "16 - DIN B", 111, 2, 3, 8},
        {2, "On", "Off", 0, "On", 1, 4, 5, 11},
        {3, "Pos", "0", 0, "10", 10, 8, 9, 0},
        {4, "Vel-Hi", "0", 0, "127", 127, 5, 6, 9},
        {6, "Patt", "1", 1, "40", 40, 8, 9, 5},
        {7, "Len", "1", 1, "16", 16, 8, 9, 2},
        {8, "Vari", "--->", 1, "Randm", 6, 8, 9, 3},
        {9, "Rhym", "1", 1, "40", 40, 8, 9, 10},
        {10, "Len", "4", 4, "32", 32, 8, 9, 8},
        {11, "Clk Div", "÷1", 1, "÷6", 6, 8, 9, 6},
        {12, "Accent", "RhymVel", 0, "....0000", 9, 8, 9, 9},
        {14, "Offset", "0", 0, "3/16", 3, 8, 9, 11},
    };
    for (const TMotifCol &m : motif)
        for (int row = 1; row <= 2; ++row)
            cases.push_back({G::Motif, row, m.Col, m.Title, m.FirstText, m.FirstValue, m.LastText,
                             m.LastValue, row == 1 ? m.Line1 : m.Line2, m.Pos});
    // LFO n: shape on line n + 3, rate on line n - 1, both at position 7.
    for (int n = 1; n <= 3; ++n) {
        cases.push_back({G::LFO, n, 1, "Shape", "Sine", 0, "Patt 40", 46, n + 3, 7});
        cases.push_back({G::LFO, n, 2, "Rate", "0.4s", 1, "48 Beats", 107, n - 1, 7});
    }
    // Modulation slot k: position 3 + (k - 1) / 2 of lines b, b + 1, b + 4, b + 5 (b = 0 for odd
    // k, 2 for even k). A destination commit also puts the new destination's first "Dest Val"
    // into the offset: 1 for "GlobalKey" (1..13), 0 for a controller.
    for (int k = 1; k <= 8; ++k) {
        const int pos = 3 + (k - 1) / 2;
        const int b = k % 2 ? 0 : 2;
        cases.push_back({G::Mod, k, 1, "Source", "Off", 0, "AfterTouch", 12, b, pos});
        cases.push_back({G::Mod, k, 2, "Mod Amt", "0%", 0, "100%", 100, b + 1, pos});
        cases.push_back({G::Mod,
                         k,
                         3,
                         "Destination",
                         "GlobalKey",
                         0,
                         "CC 127",
                         158,
                         b + 4,
                         pos,
                         {b + 5, pos, 1},
                         {b + 5, pos, 0}});
    }
    return cases;
}

class PresetColumns : public GridFixture {
protected:
    // Commits text and checks that exactly the expected values changed, that the line texts
    // were rebuilt and that observers heard of the edit.
    void ExpectCommit(TPresetGrid grid, int row, int col, const QString &text, int line, int pos,
                      int value, const TSpot &also) {
        SCOPED_TRACE(text.toStdString());
        const auto before = Values(CurPreset());
        const auto otherBefore = Values(Device().Presets[0]);
        QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);

        const TCellCommit r = CommitPresetEdit(Workspace, grid, row, col, text);
        ASSERT_EQ(r.Result, TCommitResult::Stored);

        const auto after = Values(CurPreset());
        for (int l = 0; l < int(after.size()); ++l)
            for (int p = 0; p < int(after[l].size()); ++p) {
                if (l == line && p == pos)
                    EXPECT_EQ(after[l][p], value) << "line " << l << " pos " << p;
                else if (l == also.Line && p == also.Pos)
                    EXPECT_EQ(after[l][p], also.Value) << "line " << l << " pos " << p;
                else
                    EXPECT_EQ(after[l][p], before[l][p]) << "line " << l << " pos " << p;
            }
        const TStrLine &edited = CurPreset().Lines[std::size_t(line)];
        EXPECT_EQ(TextValue(edited, pos), QString::number(value)) << edited.Text.toStdString();
        EXPECT_EQ(Values(Device().Presets[0]), otherBefore);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].value<TElementKind>(), TElementKind::Preset);
        EXPECT_EQ(changed[0][1].toInt(), Workspace.CurPreset());
        EXPECT_EQ(PresetCellText(CurPreset(), grid, row, col), text);
    }
};

TEST_F(PresetColumns, FirstAndLastEntryOfEveryColumnWriteTheirValue) {
    SelectPreset(5);
    const auto cases = ColumnCases();
    // Every data column of every grid is covered.
    for (TPresetGrid grid : ALL_PRESET_GRIDS)
        for (int col = 1; col <= int(PresetGridDef(grid).Columns.size()); ++col) {
            const bool covered = std::any_of(cases.begin(), cases.end(), [&](const auto &c) {
                return c.Grid == grid && c.Col == col;
            });
            const bool destVal = grid == TPresetGrid::Mod && col == 4; // by destination, below
            EXPECT_TRUE(covered || destVal) << PresetGridDef(grid).Name << " column " << col;
        }
    for (const TColumnCase &c : cases) {
        SCOPED_TRACE(std::string(PresetGridDef(c.Grid).Name) + " row " + std::to_string(c.Row) +
                     " col " + std::to_string(c.Col) + " " + c.Title);
        EXPECT_EQ(PresetCellText(CurPreset(), c.Grid, 0, c.Col), QString::fromUtf8(c.Title));
        // The last entry first, so that the first one surely changes the value again.
        ExpectCommit(c.Grid, c.Row, c.Col, QString::fromUtf8(c.LastText), c.Line, c.Pos,
                     c.LastValue, c.AlsoLast);
        ExpectCommit(c.Grid, c.Row, c.Col, QString::fromUtf8(c.FirstText), c.Line, c.Pos,
                     c.FirstValue, c.AlsoFirst);
    }
}

TEST_F(PresetColumns, DestValFollowsEachSlotsDestination) {
    SelectPreset(2);
    struct TDestCase {
        const char *Destination;
        const char *FirstText;
        int FirstValue;
        const char *LastText;
        int LastValue;
        int ListSize;
    };
    const TDestCase dests[] = {
        {"GlobalKey", "1", 1, "13", 13, 13},
        {"ChrdDegree", "0", 0, "6", 6, 7},
        {"PadVelo", "0", 0, "127", 127, 128},
        {"DronePosi", "2", 2, "6", 6, 5},
        {"MotsHumn", "1", 1, "13", 13, 13},
        {"CC 1", "01 -  All", 0, "16 - DIN B", 111, 112},
        {"CC 127", "01 -  All", 0, "16 - DIN B", 111, 112},
    };
    for (int k = 1; k <= 8; ++k) {
        const int pos = 3 + (k - 1) / 2;
        const int offsetLine = k % 2 ? 5 : 7;
        for (const TDestCase &d : dests) {
            SCOPED_TRACE(std::string("slot ") + std::to_string(k) + " " + d.Destination);
            ASSERT_EQ(CommitPresetEdit(Workspace, TPresetGrid::Mod, k, 3,
                                       QString::fromUtf8(d.Destination))
                          .Result,
                      TCommitResult::Stored);
            EXPECT_EQ(PresetCellPick(CurPreset(), TPresetGrid::Mod, k, 4).size(), d.ListSize);
            ExpectCommit(TPresetGrid::Mod, k, 4, QString::fromUtf8(d.LastText), offsetLine, pos,
                         d.LastValue, {});
            ExpectCommit(TPresetGrid::Mod, k, 4, QString::fromUtf8(d.FirstText), offsetLine, pos,
                         d.FirstValue, {});
        }
    }
}

} // namespace
