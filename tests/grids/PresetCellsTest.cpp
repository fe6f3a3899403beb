// The preset grids' rules beyond the common one: the motifs' shared values, the LFO 3
// probability, the "Dest Val" list that follows its own row, texts that are in no list, stored
// values that are in no list, and commits while a resource preset is shown.

#include "GridFixture.h"
#include "PresetGridModel.h"
#include "PresetGrids.h"
#include "ZyrnData.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

using G = TPresetGrid;

// Fixture for the preset cell rules: each test starts on slot 3 of the working session, shown and
// editable, and commits text the way a grid cell would.
class PresetCells : public GridFixture {
protected:
    // SelectPreset(3) makes CurPreset() Device().Presets[3]; the resource test compares against
    // ResourceSession().Presets[3], the same slot in the other session.
    void SetUp() override { SelectPreset(3); }

    // Commits straight through CommitPresetEdit without a grid model, so the result and any
    // message come back only in the returned TCellCommit.
    TCellCommit Commit(G grid, int row, int col, const char *text) {
        return CommitPresetEdit(Workspace, grid, row, col, QString::fromUtf8(text));
    }
    // Reads the cell text from the preset as it is now, so it reflects every commit or direct
    // field change made before it.
    QString Cell(G grid, int row, int col) { return PresetCellText(CurPreset(), grid, row, col); }
};

// Fixed cells hold headers: (0,0) names the grid, column 0 of later rows the padded row number
// (empty on the drone's single row), and row 0 of data columns the column title.
TEST_F(PresetCells, FixedCellsNameTheLayersAndRows) {
    EXPECT_EQ(Cell(G::Drone, 0, 0), "DRONE");
    EXPECT_EQ(Cell(G::Pad, 0, 0), "PAD");
    EXPECT_EQ(Cell(G::Motif, 0, 0), "MOTIF");
    EXPECT_EQ(Cell(G::LFO, 0, 0), "LFO");
    EXPECT_EQ(Cell(G::Mod, 0, 0), "MOD");
    EXPECT_EQ(Cell(G::Drone, 1, 0), "");
    EXPECT_EQ(Cell(G::Motif, 2, 0), "    2");
    EXPECT_EQ(Cell(G::LFO, 3, 0), "  3");
    EXPECT_EQ(Cell(G::Mod, 8, 0), "  8");
    EXPECT_EQ(Cell(G::Motif, 0, 5), " Low");
    EXPECT_EQ(Cell(G::Motif, 0, 13), "Vari");
}

TEST_F(PresetCells, MotifEntriesStoreTheirValues) {
    // Entries are committed by their list text, and the stored number need not equal that text:
    // "÷4" stores ClockDiv 3, which also lands at position 6 of Lines[8], motif 1's line.
    ASSERT_EQ(Commit(G::Motif, 1, 10, "8").Result, TCommitResult::Stored);
    EXPECT_EQ(CurPreset().Motif[1].RhyLength, 8);
    ASSERT_EQ(Commit(G::Motif, 1, 11, "÷4").Result, TCommitResult::Stored);
    EXPECT_EQ(CurPreset().Motif[1].ClockDiv, 3);
    EXPECT_EQ(CurPreset().Lines[8].GetVal(6), 3);
    ASSERT_EQ(Commit(G::Motif, 1, 12, "RhymVel").Result, TCommitResult::Stored);
    EXPECT_EQ(CurPreset().Motif[1].Accent, 0);
    // Not case-sensitive, whole text.
    ASSERT_EQ(Commit(G::Motif, 2, 8, "randm").Result, TCommitResult::Stored);
    EXPECT_EQ(CurPreset().Motif[2].Variation, 6);
    // "Rand" is only a prefix of "Randm", so it is NotInList: matching ignores case but must cover
    // the whole text.
    EXPECT_EQ(Commit(G::Motif, 2, 8, "Rand").Result, TCommitResult::NotInList);
}

TEST_F(PresetCells, SharedMotifValuesAreEditedOnRowOneOnly) {
    // Velocity-Low is one value for both motifs: a row 1 commit sets MinVelocity on both and
    // position 9 of Lines[7].
    ASSERT_EQ(Commit(G::Motif, 1, 5, "50").Result, TCommitResult::Stored);
    EXPECT_EQ(CurPreset().Lines[7].GetVal(9), 50);
    EXPECT_EQ(CurPreset().Motif[1].MinVelocity, 50);
    EXPECT_EQ(CurPreset().Motif[2].MinVelocity, 50);
    // After the values are rebuilt from the lines, row 2's shared cell still reads empty, so the
    // value shows on row 1 only.
    CurPreset().BuildValList(false); // shown again
    EXPECT_EQ(Cell(G::Motif, 1, 5), "50");
    EXPECT_EQ(Cell(G::Motif, 2, 5), "");

    struct TRefusal {
        int Col;
        const char *Text;
        const char *Message;
    };
    // Both shared columns refuse edits on row 2, each with its own message, which is compared
    // verbatim.
    const TRefusal refusals[] = {
        {5, "20", "Velocity-Low has a single value for both Motifs.."},
        {13, "30%", "Accent Humanize has a single value for both Motifs.."},
    };
    // Each refusal must leave the line texts as they were, emit no ElementChanged and keep the row
    // 2 cell empty.
    for (const TRefusal &r : refusals) {
        const QStringList texts = Texts(CurPreset());
        QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);
        const TCellCommit c = Commit(G::Motif, 2, r.Col, r.Text);
        EXPECT_EQ(c.Result, TCommitResult::Refused);
        EXPECT_EQ(c.Message, QString::fromUtf8(r.Message));
        EXPECT_EQ(Texts(CurPreset()), texts);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(Cell(G::Motif, 2, r.Col), "");
    }
    // The refusals did not touch row 1: Velocity-Low keeps 50 and Accent Humanize its "0%".
    EXPECT_EQ(Cell(G::Motif, 1, 5), "50");
    EXPECT_EQ(Cell(G::Motif, 1, 13), "0%");
}

// LFO 3's probability cell is fixed: it shows 100%, a commit is Refused with a message, and
// LFO[3].Prob stays 100.
TEST_F(PresetCells, Lfo3ProbabilityIsAlwaysHundred) {
    EXPECT_EQ(Cell(G::LFO, 3, 3), "100%");
    const QStringList texts = Texts(CurPreset());
    const TCellCommit c = Commit(G::LFO, 3, 3, "40%");
    EXPECT_EQ(c.Result, TCommitResult::Refused);
    EXPECT_EQ(c.Message, "LFO 3 Probability is always 100%.");
    EXPECT_EQ(Texts(CurPreset()), texts);
    EXPECT_EQ(CurPreset().LFO[3].Prob, 100);
    EXPECT_EQ(Cell(G::LFO, 3, 3), "100%");
}

TEST_F(PresetCells, ParameterDestinationOffersItsRangeAndShowsStoredValuesClamped) {
    // "GlobalKey" stores Dest 0 and resets Offset to 1, the first entry of its 13-entry list
    // "1".."13".
    ASSERT_EQ(Commit(G::Mod, 1, 3, "GlobalKey").Result, TCommitResult::Stored);
    EXPECT_EQ(CurPreset().Mods[1].Dest, 0);
    EXPECT_EQ(CurPreset().Mods[1].Offset, 1);
    EXPECT_EQ(PresetCellPick(CurPreset(), G::Mod, 1, 4),
              QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
    ASSERT_EQ(Commit(G::Mod, 1, 4, "5").Result, TCommitResult::Stored);
    EXPECT_EQ(CurPreset().Mods[1].Offset, 5);
    // Slot 1 is odd, so its offset sits on Lines[5] at position 3 + (1 - 1) / 2 = 3.
    EXPECT_EQ(CurPreset().Lines[5].GetVal(3), 5);

    // Out-of-range offsets are shown clamped; the stored value stays for the range check.
    CurPreset().Mods[1].Offset = 0;
    // Display clamps to the list's ends: offset 0 shows "1" and offset 20 shows "13", while the
    // field keeps 20.
    EXPECT_EQ(Cell(G::Mod, 1, 4), "1");
    CurPreset().Mods[1].Offset = 20;
    EXPECT_EQ(Cell(G::Mod, 1, 4), "13");
    EXPECT_EQ(CurPreset().Mods[1].Offset, 20);
}

TEST_F(PresetCells, NewDestinationResetsItsValue) {
    // "CC 7" stores Dest 38 and Offset 0; slot 2 is even, so its destination is on Lines[6] and
    // its offset on Lines[7], both at position 3.
    ASSERT_EQ(Commit(G::Mod, 2, 3, "CC 7").Result, TCommitResult::Stored);
    EXPECT_EQ(CurPreset().Mods[2].Dest, 38);
    EXPECT_EQ(CurPreset().Mods[2].Offset, 0);
    EXPECT_EQ(Cell(G::Mod, 2, 4), "01 -  All");
    const QStringList ports = PresetCellPick(CurPreset(), G::Mod, 2, 4);
    ASSERT_EQ(ports.size(), 112);
    EXPECT_EQ(ports.first(), "01 -  All");
    EXPECT_EQ(ports.last(), "16 - DIN B");
    EXPECT_EQ(CurPreset().Lines[6].GetVal(3), 38);
    EXPECT_EQ(CurPreset().Lines[7].GetVal(3), 0);

    // A new destination resets the offset to its own first entry: for "Mode" that is 1, shown as
    // "1".
    ASSERT_EQ(Commit(G::Mod, 2, 3, "Mode").Result, TCommitResult::Stored);
    EXPECT_EQ(Cell(G::Mod, 2, 4), "1");
    EXPECT_EQ(CurPreset().Mods[2].Offset, 1);
    EXPECT_EQ(CurPreset().Lines[7].GetVal(3), 1);
}

// Rows 3 and 8 with different destinations: a commit on row 3 is looked up in row 3's list,
// whichever row was filled or clicked last.
TEST_F(PresetCells, DestValOfARowIsLookedUpInThatRowsOwnList) {
    ASSERT_EQ(Commit(G::Mod, 3, 3, "GlobalKey").Result, TCommitResult::Stored);
    ASSERT_EQ(Commit(G::Mod, 8, 3, "CC 20").Result, TCommitResult::Stored);
    // Show fills rows in order, leaving row 8's controller list filled last; each row must still
    // answer with its own list, 13 entries for row 3 and 112 for row 8.
    TPresetGridModel model(G::Mod, Workspace, Dialogs);
    model.Show(Workspace.CurPreset(), Device()); // fills row 8 last
    EXPECT_EQ(model.data(model.index(3, 4), PickListRole).toStringList().size(), 13);
    EXPECT_EQ(model.data(model.index(8, 4), PickListRole).toStringList().size(), 112);

    // A text of row 8's list is no entry of row 3's: nothing is stored, in range or not.
    const QStringList texts = Texts(CurPreset());
    // setData returns false and records NotInList in LastCommit; row 3's offset keeps the 1 set by
    // its GlobalKey commit.
    EXPECT_FALSE(model.setData(model.index(3, 4), QStringLiteral("16 - DIN B")));
    EXPECT_EQ(model.LastCommit().Result, TCommitResult::NotInList);
    EXPECT_EQ(Texts(CurPreset()), texts);
    EXPECT_EQ(CurPreset().Mods[3].Offset, 1);
    // A number of row 3's range is found in row 3's list.
    EXPECT_TRUE(model.setData(model.index(3, 4), QStringLiteral("13")));
    EXPECT_EQ(CurPreset().Mods[3].Offset, 13);
    EXPECT_EQ(CurPreset().Lines[5].GetVal(4), 13);
    EXPECT_EQ(model.data(model.index(3, 4)).toString(), "13");
    // Row 8 was not touched and still shows its reset offset 0 as "01 -  All".
    EXPECT_EQ(model.data(model.index(8, 4)).toString(), "01 -  All");
}

TEST_F(PresetCells, UnknownTextStoresNothingAndTheCellShowsTheStoredValue) {
    // Pad row 1, column 3 is Position, whose list runs "1" to "100"; here it shows "50" before and
    // after every failed commit.
    TPresetGridModel model(G::Pad, Workspace, Dialogs);
    model.Show(Workspace.CurPreset(), Device());
    const QStringList texts = Texts(CurPreset());
    QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);
    // Rejected are a word, the empty text, the out-of-range "101" and "0", and numbers with a
    // leading or trailing space, since a match must be the whole text.
    for (const char *text : {"banana", "", "101", "0", " 50", "50 "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(model.setData(model.index(1, 3), QString::fromUtf8(text)));
        EXPECT_EQ(model.LastCommit().Result, TCommitResult::NotInList);
        EXPECT_EQ(model.data(model.index(1, 3)).toString(), "50");
    }
    EXPECT_EQ(Texts(CurPreset()), texts);
    EXPECT_EQ(changed.count(), 0);
    // NotInList opens no message dialog, unlike a refusal.
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// With range checking off, any number can be stored; it is shown as that number and showing
// it reads nothing outside a list.
TEST_F(PresetCells, StoredValuesOutsideTheListsShowAsNumbers) {
    // Fields are set directly, bypassing any commit, and BuildValString then writes the line texts
    // from them.
    TPreset &p = CurPreset();
    p.Drone.Trig = 99;
    p.Drone.MidiChan = -1;
    p.Pad.Strum = 0;
    p.LFO[1].Rate = 108;
    p.LFO[2].Shape = 47;
    p.Motif[1].Offset = 7; // the name table has empty entries there; the list has 4
    p.Motif[1].Humanise = 11;
    p.Mods[4].Dest = 159;
    p.Mods[4].Offset = 500;
    p.Mods[5].Dest = -3;
    p.Mods[5].Offset = 112;
    // The largest int as a source checks that a value far outside every list is shown as its plain
    // number.
    p.Mods[6].Source = 2147483647;
    p.BuildValString();
    const QStringList texts = Texts(p);

    TPresetGridModel drone(G::Drone, Workspace, Dialogs), pad(G::Pad, Workspace, Dialogs),
        motif(G::Motif, Workspace, Dialogs), lfo(G::LFO, Workspace, Dialogs),
        mod(G::Mod, Workspace, Dialogs);
    for (TPresetGridModel *m : {&drone, &pad, &motif, &lfo, &mod}) {
        m->Show(Workspace.CurPreset(), Device());
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                m->data(m->index(r, c)); // every cell once, none may fail
    }
    EXPECT_EQ(drone.data(drone.index(1, 5)).toString(), "99");
    EXPECT_EQ(drone.data(drone.index(1, 1)).toString(), "-1");
    EXPECT_EQ(pad.data(pad.index(1, 4)).toString(), "0");
    EXPECT_EQ(lfo.data(lfo.index(1, 2)).toString(), "108");
    EXPECT_EQ(lfo.data(lfo.index(2, 1)).toString(), "47");
    EXPECT_EQ(motif.data(motif.index(1, 14)).toString(), "7");
    EXPECT_EQ(motif.data(motif.index(1, 13)).toString(), "11");
    EXPECT_EQ(mod.data(mod.index(4, 3)).toString(), "159");
    EXPECT_EQ(mod.data(mod.index(4, 4)).toString(), "500");
    EXPECT_EQ(mod.data(mod.index(5, 3)).toString(), "-3");
    EXPECT_EQ(mod.data(mod.index(5, 4)).toString(), "112");
    EXPECT_EQ(mod.data(mod.index(6, 1)).toString(), "2147483647");
    // A destination outside every list offers the controllers' port list.
    EXPECT_EQ(mod.data(mod.index(5, 4), PickListRole).toStringList().size(), 112);
    // Showing and reading every cell must change no line text and open no message.
    EXPECT_EQ(Texts(p), texts);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// Edits are taken only when the working session is shown and editing is allowed; each of the three
// other states below returns Ignored and leaves both sessions as they were.
TEST_F(PresetCells, CommitsWhileAResourcePresetIsShownAreIgnored) {
    const QStringList device = Texts(CurPreset());
    const QStringList resource = Texts(Workspace.ResourceSession().Presets[3]);
    QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);

    Workspace.SetShownSession(TSessionRole::Resource);
    Workspace.AllowEditing(false);
    EXPECT_EQ(Commit(G::Pad, 1, 3, "77").Result, TCommitResult::Ignored);
    // Even if the lock were not set, the resource being shown is enough.
    Workspace.AllowEditing(true);
    EXPECT_EQ(Commit(G::Pad, 1, 3, "77").Result, TCommitResult::Ignored);
    // And a locked working session takes no edit either.
    Workspace.SetShownSession(TSessionRole::Device);
    Workspace.AllowEditing(false);
    EXPECT_EQ(Commit(G::Pad, 1, 3, "77").Result, TCommitResult::Ignored);

    EXPECT_EQ(Texts(CurPreset()), device);
    EXPECT_EQ(Texts(Workspace.ResourceSession().Presets[3]), resource);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PresetCells, FixedCellsAndCellsOutsideTheGridTakeNothing) {
    const QStringList texts = Texts(CurPreset());
    // The drone grid has rows 0 and 1 and data columns up to 5; header cells, row 2, row -1 and
    // column 6 take no commit and offer no pick list.
    for (auto [row, col] : {std::pair{0, 1}, {1, 0}, {0, 0}, {2, 1}, {1, 6}, {-1, 1}}) {
        EXPECT_EQ(Commit(G::Drone, row, col, "On").Result, TCommitResult::Ignored)
            << row << "," << col;
        EXPECT_TRUE(PresetCellPick(CurPreset(), G::Drone, row, col).isEmpty());
    }
    // The mod grid has slots 1 to 8, so row 9 lies outside it.
    EXPECT_EQ(Commit(G::Mod, 9, 1, "Off").Result, TCommitResult::Ignored);
    EXPECT_EQ(Texts(CurPreset()), texts);
}

// A model's refusal message is queued, not shown inside setData; processEvents delivers it to the
// scripted dialogs exactly once, and the cell still shows the stored 100%.
TEST_F(PresetCells, RefusalMessageIsShownOnceTheCommitIsDone) {
    TPresetGridModel model(G::LFO, Workspace, Dialogs);
    model.Show(Workspace.CurPreset(), Device());
    EXPECT_FALSE(model.setData(model.index(3, 3), QStringLiteral("10%")));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(Dialogs.Messages, QStringList{"LFO 3 Probability is always 100%."});
    EXPECT_EQ(model.data(model.index(3, 3)).toString(), "100%");
}

TEST(PresetPickLists, ListsOfTheNamedTables) {
    // Called first, before the grid definitions' column lists are read.
    PresetTableLookupFill();
    const auto &motif = PresetGridDef(G::Motif).Columns;
    EXPECT_EQ(motif[13].Pick, QStringList({"0", "1/16", "1/8", "3/16"}));
    EXPECT_EQ(motif[12].Pick.size(), 11);
    EXPECT_EQ(motif[12].Pick[5], "50%");
    const auto &mod = PresetGridDef(G::Mod).Columns;
    // 159 destinations: "MotsHumn" at 31 and "CC 1" at 32, so CC n is at 31 + n, giving 38 for "CC
    // 7" and 158 for "CC 127".
    ASSERT_EQ(mod[2].Pick.size(), 159);
    EXPECT_EQ(mod[2].Pick[31], "MotsHumn");
    EXPECT_EQ(mod[2].Pick[32], "CC 1");
    // The LFO rate and drone trigger columns use the LFO_RATE and DRONE_TRIG tables as their lists
    // unchanged.
    EXPECT_EQ(PresetGridDef(G::LFO).Columns[1].Pick, LFO_RATE);
    EXPECT_EQ(PresetGridDef(G::Drone).Columns[4].Pick, DRONE_TRIG);
}

} // namespace
