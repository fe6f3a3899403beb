// The chord sequence grids: every column's first and last entry land in the right value of the
// line (positions from 0: section s, change c, field f at 30s + 5c + f with beat 0, degree 1,
// type 2, key 3, mode 4; structure entry e at 90 + 2e and 91 + 2e), blank rows, colours,
// values outside the lists, texts outside the lists and commits while a resource is shown.

#include "ChordGrids.h"
#include "ChordGridModel.h"
#include "GridFixture.h"

#include <QSignalSpy>

namespace {

using G = TChordGrid;

// One data column of a grid: the title shown in row 0, the first and last entries of its list with
// the numbers they store, and the field used to find the affected line position.
struct TChordCase {
    G Grid;
    int Col;
    const char *Title;
    const char *FirstText;
    int FirstValue;
    const char *LastText;
    int LastValue;
    int Field; // change: offset within the change; structure: 0 section, 1 repeat
};

// Beats run from "0.0" storing 0 to "16.0" storing 32, so a beat is stored in half quarter-note
// steps. Texts such as "C ", "F " and " Alt2" carry blanks that must match exactly.
const TChordCase CHORD_CASES[] = {
    {G::Changes, 2, "Key", "C ", 1, "F ", 12, 3},
    {G::Changes, 3, "Mode", "Major", 1, "Tonic 6ths", 15, 4},
    {G::Changes, 4, "Degree", "I", 1, "vii", 7, 1},
    {G::Changes, 5, "Type", "Triad", 1, " Alt2", 7, 2},
    {G::Changes, 6, "1/4 Notes", "0.0", 0, "16.0", 32, 0},
    {G::Structure, 1, "Sect.", "-", 0, "C", 3, 0},
    {G::Structure, 2, "Repeat", ":║ 0", 0, ":║ 8", 8, 1},
};

// Maps a 1-based grid row to a 0-based line position. For Changes there are six rows per section:
// row 8, field 3 gives 30*1 + 5*1 + 3 = 38, the position the Bb test reads. For Structure, row 5,
// field 1 gives 90 + 8 + 1 = 99, the position the repeat test reads.
int LinePosition(G grid, int row, int field) {
    if (grid == G::Structure)
        return 90 + 2 * (row - 1) + field;
    return 30 * ((row - 1) / 6) + 5 * ((row - 1) % 6) + field;
}

class ChordGrids : public GridFixture {
protected:
    // Every test edits device chord sequence slot 2; its line text starts with "<CSeq3-", so the
    // text prefix counts slots from 1.
    void SetUp() override { SelectChordSeq(2); }

    // Goes straight through CommitChordEdit on the workspace, without a model or a view.
    TCellCommit Commit(G grid, int row, int col, const char *text) {
        return CommitChordEdit(Workspace, grid, row, col, QString::fromUtf8(text));
    }
    QString Cell(G grid, int row, int col) { return ChordCellText(CurChordSeq(), grid, row, col); }

    // Verifies several things about one stored commit: only position pos changes, to value; the
    // line text carries the same number; the prefix stays; sequence 0 is untouched; and exactly
    // one ElementChanged fires, naming slot 2.
    void ExpectCommit(G grid, int row, int col, const QString &text, int pos, int value) {
        SCOPED_TRACE(text.toStdString());
        // The snapshot taken before the commit is what every other position must still equal
        // afterwards.
        const std::vector<int> before = CurChordSeq().Line.Values;
        // A second device sequence proves that the commit reaches only the selected one.
        const std::vector<int> other = Device().ChordSeqs[0].Line.Values;
        // The spy must exist before the commit to catch its signal.
        QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);
        ASSERT_EQ(CommitChordEdit(Workspace, grid, row, col, text).Result, TCommitResult::Stored);
        const TStrLine &line = CurChordSeq().Line;
        for (int p = 0; p < int(line.Values.size()); ++p)
            EXPECT_EQ(line.Values[std::size_t(p)], p == pos ? value : before[std::size_t(p)])
                << "position " << p;
        EXPECT_EQ(TextValue(line, pos), QString::number(value));
        EXPECT_TRUE(line.Text.startsWith(QLatin1String("<CSeq3-"))) << line.Text.toStdString();
        EXPECT_EQ(Device().ChordSeqs[0].Line.Values, other);
        ASSERT_EQ(changed.count(), 1);
        // The signal's second argument carries the edited slot.
        EXPECT_EQ(changed[0][1].toInt(), 2);
    }
};

TEST_F(ChordGrids, FirstAndLastEntryOfEveryColumnWriteTheirValue) {
    for (const TChordCase &c : CHORD_CASES) {
        EXPECT_EQ(Cell(c.Grid, 0, c.Col), QString::fromUtf8(c.Title));
        const std::vector<int> rows =
            c.Grid == G::Changes ? std::vector<int>{1, 6, 8, 13, 18} : std::vector<int>{1, 8};
        for (int row : rows) {
            SCOPED_TRACE(std::string(c.Title) + " row " + std::to_string(row));
            const int pos = LinePosition(c.Grid, row, c.Field);
            ExpectCommit(c.Grid, row, c.Col, QString::fromUtf8(c.LastText), pos, c.LastValue);
            // The first entry is written last, so each row ends holding the first value, which
            // becomes the next row's snapshot baseline.
            ExpectCommit(c.Grid, row, c.Col, QString::fromUtf8(c.FirstText), pos, c.FirstValue);
        }
    }
    // Every data column is covered.
    for (G grid : {G::Changes, G::Structure}) {
        // Every column from FixedCols up to ColCount must have a case, so adding a data column
        // fails here until CHORD_CASES covers it.
        const TChordGridDef &def = ChordGridDef(grid);
        for (int col = def.FixedCols; col < def.ColCount; ++col)
            EXPECT_TRUE(
                std::any_of(std::begin(CHORD_CASES), std::end(CHORD_CASES),
                            [&](const TChordCase &c) { return c.Grid == grid && c.Col == col; }))
                << def.Name << " column " << col;
    }
}

TEST_F(ChordGrids, ListsAndFixedCells) {
    // 33 entries from 0.0 to 16.0 in 0.5 steps, so entry k shows k/2 quarter notes: entry 31 is
    // "15.5".
    const QStringList beats = ChordCellPick(G::Changes, 1, TABLE_BEAT);
    ASSERT_EQ(beats.size(), 33);
    EXPECT_EQ(beats[1], "0.5");
    EXPECT_EQ(beats[31], "15.5");
    EXPECT_EQ(
        ChordCellPick(G::Changes, 5, TABLE_KEY),
        QStringList({"C ", "G ", "D ", "A ", "E ", "B ", "F#", "Db", "Ab", "Eb", "Bb", "F "}));
    EXPECT_EQ(ChordCellPick(G::Changes, 5, TABLE_TYPE),
              QStringList({"Triad", " 6ths", " 7ths", " Sus2", " Sus4", " Alt1", " Alt2"}));
    // The repeat list offers 9 entries, ":║ 0" to ":║ 8".
    EXPECT_EQ(ChordCellPick(G::Structure, 2, 2).size(), 9);
    // The title row and the fixed number column offer no list.
    EXPECT_TRUE(ChordCellPick(G::Changes, 0, 2).isEmpty());
    EXPECT_TRUE(ChordCellPick(G::Changes, 3, 1).isEmpty());

    // Column 0 shows the section letter only on each section's first row (1, 7, 13); column 1
    // numbers the changes within the section, so row 12 is "6" and row 13 starts again at "1".
    EXPECT_EQ(Cell(G::Changes, 1, 0), "A");
    EXPECT_EQ(Cell(G::Changes, 2, 0), "");
    EXPECT_EQ(Cell(G::Changes, 7, 0), "B");
    EXPECT_EQ(Cell(G::Changes, 13, 0), "C");
    EXPECT_EQ(Cell(G::Changes, 12, 1), "6");
    EXPECT_EQ(Cell(G::Changes, 13, 1), "1");
    // Structure column 0 holds the entry number and is blank in the title row.
    EXPECT_EQ(Cell(G::Structure, 0, 0), "");
    EXPECT_EQ(Cell(G::Structure, 8, 0), "8");
    // The factory sequence: section A change 1 is beat 24, degree 2, type 1, key 12, mode 15;
    // structure entry 1 is section A, 4 repeats.
    EXPECT_EQ(Cell(G::Changes, 1, TABLE_KEY), "F ");
    EXPECT_EQ(Cell(G::Changes, 1, TABLE_MODE), "Tonic 6ths");
    EXPECT_EQ(Cell(G::Changes, 1, TABLE_DEGREE), "ii");
    EXPECT_EQ(Cell(G::Changes, 1, TABLE_TYPE), "Triad");
    // The stored beat 24 counts half quarter notes: 24 / 2 gives "12.0".
    EXPECT_EQ(Cell(G::Changes, 1, TABLE_BEAT), "12.0");
    EXPECT_EQ(Cell(G::Structure, 1, 1), "A");
    EXPECT_EQ(Cell(G::Structure, 1, 2), ":║ 4");
}

TEST_F(ChordGrids, EmptyChangeIsABlankRowUntilItGetsABeat) {
    // Beat 0 blanks every data cell of the change while column 1 keeps its number. Setting beat
    // "2.0" stores 4, and the key and mode kept while the change was blank show again.
    ASSERT_EQ(Commit(G::Changes, 4, TABLE_BEAT, "0.0").Result, TCommitResult::Stored);
    for (int col = 2; col <= 6; ++col)
        EXPECT_EQ(Cell(G::Changes, 4, col), "") << col;
    EXPECT_EQ(Cell(G::Changes, 4, 1), "4");
    ASSERT_EQ(Commit(G::Changes, 4, TABLE_BEAT, "2.0").Result, TCommitResult::Stored);
    EXPECT_EQ(CurChordSeq().Sections[0].Changes[3].Beat, 4);
    EXPECT_EQ(Cell(G::Changes, 4, TABLE_BEAT), "2.0");
    EXPECT_EQ(Cell(G::Changes, 4, TABLE_KEY), "A "); // key 4 of the factory sequence
    EXPECT_EQ(Cell(G::Changes, 4, TABLE_MODE), "Lydian");
}

TEST_F(ChordGrids, BbInRowEightIsSectionBChangeTwo) {
    // Row 8 is section index 1, change index 1, and its key lands at line position 38.
    ASSERT_EQ(Commit(G::Changes, 8, TABLE_KEY, "Bb").Result, TCommitResult::Stored);
    EXPECT_EQ(CurChordSeq().Sections[1].Changes[1].Key, 11);
    EXPECT_EQ(CurChordSeq().Line.GetVal(38), 11);
    EXPECT_EQ(TextValue(CurChordSeq().Line, 38), "11");
    EXPECT_EQ(Cell(G::Changes, 8, TABLE_KEY), "Bb");
}

TEST_F(ChordGrids, StructureEntries) {
    // Section "-" stores 0 and blanks both the section and repeat cells, while the entry number
    // stays visible.
    ASSERT_EQ(Commit(G::Structure, 3, 1, "-").Result, TCommitResult::Stored);
    EXPECT_EQ(CurChordSeq().Repeats[2].Section, 0);
    EXPECT_EQ(Cell(G::Structure, 3, 1), "");
    EXPECT_EQ(Cell(G::Structure, 3, 2), "");
    EXPECT_EQ(Cell(G::Structure, 3, 0), "3");
    // Row 5 is Repeats[4]; its repeat lands at position 90 + 2*4 + 1 = 99.
    ASSERT_EQ(Commit(G::Structure, 5, 2, ":║ 8").Result, TCommitResult::Stored);
    EXPECT_EQ(CurChordSeq().Repeats[4].Repeat, 8);
    EXPECT_EQ(CurChordSeq().Line.GetVal(99), 8);
}

TEST_F(ChordGrids, TextColours) {
    // Changes rows are coloured by section in every column, including the fixed ones: rows 1–6
    // red, 7–12 green, 13–18 navy. The title row is black.
    const QColor red(255, 0, 0), green(0, 128, 0), navy(0, 0, 128), black(0, 0, 0);
    const TChordSeq &s = CurChordSeq();
    EXPECT_EQ(ChordCellTextColour(s, G::Changes, 0, 3), black);
    for (int col = 0; col <= 6; ++col) {
        EXPECT_EQ(ChordCellTextColour(s, G::Changes, 1, col), red);
        EXPECT_EQ(ChordCellTextColour(s, G::Changes, 6, col), red);
        EXPECT_EQ(ChordCellTextColour(s, G::Changes, 7, col), green);
        EXPECT_EQ(ChordCellTextColour(s, G::Changes, 12, col), green);
        EXPECT_EQ(ChordCellTextColour(s, G::Changes, 13, col), navy);
        EXPECT_EQ(ChordCellTextColour(s, G::Changes, 18, col), navy);
    }
    const char *sections[] = {"A", "B", "C", "-"};
    const QColor colours[] = {red, green, navy, black};
    // Structure section and repeat cells follow the committed section: A red, B green, C navy, "-"
    // black. The entry number column stays black.
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(Commit(G::Structure, 2, 1, sections[k]).Result, TCommitResult::Stored);
        EXPECT_EQ(ChordCellTextColour(s, G::Structure, 2, 1), colours[k]) << sections[k];
        EXPECT_EQ(ChordCellTextColour(s, G::Structure, 2, 2), colours[k]) << sections[k];
        EXPECT_EQ(ChordCellTextColour(s, G::Structure, 2, 0), black);
    }
    EXPECT_EQ(ChordCellTextColour(s, G::Structure, 0, 1), black);
}

TEST_F(ChordGrids, StoredValuesOutsideTheListsShowAsNumbers) {
    // Fields are written directly and the line rebuilt, giving values that no list holds; the
    // grids must show them as plain numbers.
    TChordSeq &s = CurChordSeq();
    s.Sections[0].Changes[0].Key = 13;
    s.Sections[0].Changes[0].Mode = 0;
    s.Sections[1].Changes[5].Beat = 40;
    s.Sections[2].Changes[2].Degree = -7;
    s.Repeats[0].Section = 4;
    s.Repeats[1].Repeat = 9;
    s.BuildValString();
    const QString text = s.Line.Text;
    TChordGridModel changes(G::Changes, Workspace, Dialogs);
    TChordGridModel structure(G::Structure, Workspace, Dialogs);
    // Reading every cell in both the display and the foreground role shows that no out-of-list
    // value breaks either role; only the cells asserted below have their results checked.
    for (TChordGridModel *m : {&changes, &structure}) {
        m->Show(Workspace.CurChordSeq(), Device());
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                m->data(m->index(r, c));
                m->data(m->index(r, c), Qt::ForegroundRole);
            }
    }
    EXPECT_EQ(changes.data(changes.index(1, TABLE_KEY)).toString(), "13");
    EXPECT_EQ(changes.data(changes.index(1, TABLE_MODE)).toString(), "0");
    // Row 12 is section B change 6, and row 15 is section C change 3; their raw stored numbers are
    // shown.
    EXPECT_EQ(changes.data(changes.index(12, TABLE_BEAT)).toString(), "40");
    EXPECT_EQ(changes.data(changes.index(15, TABLE_DEGREE)).toString(), "-7");
    // Structure row 1 is Repeats[0] and row 2 is Repeats[1].
    EXPECT_EQ(structure.data(structure.index(1, 1)).toString(), "4");
    EXPECT_EQ(structure.data(structure.index(2, 2)).toString(), "9");
    // Section 4 is outside A–C and takes black, like "-".
    EXPECT_EQ(ChordCellTextColour(s, G::Structure, 1, 2), QColor(0, 0, 0));
    // Displaying never rewrites the line text.
    EXPECT_EQ(s.Line.Text, text);
}

TEST_F(ChordGrids, UnknownTextStoresNothing) {
    TChordGridModel model(G::Changes, Workspace, Dialogs);
    model.Show(Workspace.CurChordSeq(), Device());
    const QString text = CurChordSeq().Line.Text;
    QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);
    // None of these texts matches a list entry exactly. "C" lacks the blank of "C ", "16.5" is
    // past the last beat, and "Major " has a blank that "Major" lacks. Each setData returns false
    // with NotInList.
    for (const char *t : {"H", "C", "16.5", "", "Major "}) {
        SCOPED_TRACE(t);
        // Text with a dot is sent to the beat column, anything else to the key column.
        const int col = QString::fromUtf8(t).contains('.') ? TABLE_BEAT : TABLE_KEY;
        EXPECT_FALSE(model.setData(model.index(8, col), QString::fromUtf8(t)));
        EXPECT_EQ(model.LastCommit().Result, TCommitResult::NotInList);
    }
    EXPECT_FALSE(model.setData(model.index(8, TABLE_MODE), QStringLiteral("Major ")));
    // Row 8 still shows its key "Db", the line text is unchanged and no ElementChanged fired.
    EXPECT_EQ(model.data(model.index(8, TABLE_KEY)).toString(), "Db");
    EXPECT_EQ(CurChordSeq().Line.Text, text);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ChordGrids, CommitsWhileAResourceSequenceIsShownAreIgnored) {
    const QString device = CurChordSeq().Line.Text;
    const QString resource = Workspace.ResourceSession().ChordSeqs[2].Line.Text;
    // Once the resource session is shown, a commit is Ignored, and it stays Ignored after editing
    // is switched off. Neither the device sequence nor resource sequence 2 changes.
    Workspace.SetShownSession(TSessionRole::Resource);
    EXPECT_EQ(Commit(G::Changes, 1, TABLE_KEY, "Bb").Result, TCommitResult::Ignored);
    Workspace.AllowEditing(false);
    EXPECT_EQ(Commit(G::Structure, 1, 1, "C").Result, TCommitResult::Ignored);
    EXPECT_EQ(CurChordSeq().Line.Text, device);
    EXPECT_EQ(Workspace.ResourceSession().ChordSeqs[2].Line.Text, resource);
}

} // namespace
