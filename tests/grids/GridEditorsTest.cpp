// The two editors as a user meets them: a double click opens the cell's drop-down at once,
// a choice goes into the working element and its lines, Esc and the wheel change nothing,
// refusals show their message once the list has closed, and disabled grids take no edit.

#include "ChordGridModel.h"
#include "ChordSeqEditor.h"
#include "FakeTransport.h"
#include "GridFixture.h"
#include "PickGridView.h"
#include "PickListDelegate.h"
#include "PresetEditor.h"
#include "PresetGridModel.h"
#include "UserInput.h"
#include "ZyrnLink.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

class GridEditors : public GridFixture {
protected:
    // The editors' context needs a link; this one sits on a fake transport and lives as long as
    // the fixture, outliving every editor a test builds.
    std::unique_ptr<TZyrnLink> Link =
        std::make_unique<TZyrnLink>(std::make_unique<TFakeTransport>());
    TEditorContext Context() { return {Workspace, Settings, *Link, Dialogs}; }

    // The cell editor is a TPickCombo child of the grid; it only counts as open while visible.
    static TPickCombo *OpenCombo(QAbstractItemView &grid) {
        TPickCombo *combo = grid.findChild<TPickCombo *>();
        return combo && combo->isVisible() ? combo : nullptr;
    }

    // Double-clicks a cell and waits for its drop-down list to be open.
    TPickCombo *OpenCell(QAbstractItemView &grid, int row, int col) {
        // Uses the cell's visual rectangle, so the cell must be inside the viewport; the last test
        // checks that every grid fits.
        const QRect cell = grid.visualRect(grid.model()->index(row, col));
        DoubleClick(grid.viewport(), cell.center());
        TPickCombo *combo = nullptr;
        // Polls until both the editor and its popup list are visible; on timeout it returns null,
        // which the caller's ASSERT_NE reports.
        const bool open = WaitFor([&] {
            combo = OpenCombo(grid);
            return combo && combo->view()->isVisible();
        });
        return open ? combo : nullptr;
    }

    // Picks an entry of the open list: it becomes the list's current entry (as under the
    // pointer) and Return takes it.
    static void Choose(TPickCombo *combo, const QString &text) {
        // Exact matching keeps entries that differ only by a blank apart. An ASSERT here returns
        // from this helper only, so a missing entry then also shows up as the caller's Closed
        // check failing.
        const int k = combo->findText(text, Qt::MatchExactly);
        ASSERT_GE(k, 0) << text.toStdString();
        QAbstractItemView *list = combo->view();
        const QModelIndex entry = list->model()->index(k, 0);
        list->scrollTo(entry);
        list->setCurrentIndex(entry);
        QTest::keyClick(list, Qt::Key_Return);
    }

    // The editor child goes away once a pick is committed or cancelled, so its absence marks the
    // end of the edit.
    static bool Closed(QAbstractItemView &grid) {
        return WaitFor([&] { return !grid.findChild<TPickCombo *>(); });
    }
};

TEST_F(GridEditors, PresetCellChoiceGoesIntoTheWorkingPresetAtOnce) {
    TPresetEditor editor(Context(), nullptr);
    SelectPreset(1);
    editor.ShowElement(1, Device());
    editor.AllowEditing(true);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    TPickGridView &grid = editor.Grid(TPresetGrid::Motif);
    QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);
    TPickCombo *combo = OpenCell(grid, 1, 11);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), "÷4"); // the factory clock divider 3
    EXPECT_EQ(combo->count(), 6);
    Choose(combo, QStringLiteral("÷8"));
    ASSERT_TRUE(Closed(grid));

    EXPECT_EQ(grid.model()->index(1, 11).data().toString(), "÷8");
    EXPECT_EQ(CurPreset().Motif[1].ClockDiv, 4);
    EXPECT_EQ(TextValue(CurPreset().Lines[8], 6), "4");
    // One pick gives exactly one ElementChanged and no message.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(GridEditors, DestValDropDownOffersTheClickedRowsList) {
    TPresetEditor editor(Context(), nullptr);
    SelectPreset(0);
    CurPreset().Mods[3].Dest = 0; // GlobalKey, 1..13
    CurPreset().Mods[8].Dest = 60;
    // The fields were set directly, so the lines are rebuilt before the editor shows them.
    CurPreset().BuildValString();
    editor.ShowElement(0, Device());
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    TPickGridView &grid = editor.Grid(TPresetGrid::Mod);
    // Each Mod row builds its list from its own destination: destination 0 gives 13 entries and
    // destination 60 gives 112. The picked entry stores its own number, which need not equal its
    // text, as "03 - USB 2" storing 16 shows.
    TPickCombo *combo = OpenCell(grid, 3, 4);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 13);
    Choose(combo, QStringLiteral("12"));
    ASSERT_TRUE(Closed(grid));
    EXPECT_EQ(CurPreset().Mods[3].Offset, 12);
    EXPECT_EQ(CurPreset().Lines[5].GetVal(4), 12);

    combo = OpenCell(grid, 8, 4);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 112);
    Choose(combo, QStringLiteral("03 - USB 2"));
    ASSERT_TRUE(Closed(grid));
    EXPECT_EQ(CurPreset().Mods[8].Offset, 16);
    EXPECT_EQ(CurPreset().Lines[7].GetVal(6), 16);
}

TEST_F(GridEditors, EscapeAndTheWheelChangeNothing) {
    TPresetEditor editor(Context(), nullptr);
    SelectPreset(0);
    editor.ShowElement(0, Device());
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QStringList texts = Texts(CurPreset());
    QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);

    TPickGridView &grid = editor.Grid(TPresetGrid::Pad);
    TPickCombo *combo = OpenCell(grid, 1, 3);
    ASSERT_NE(combo, nullptr);
    // Two Downs move the list's current entry; Escape discards it and the cell still shows "50".
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    ASSERT_TRUE(Closed(grid));
    EXPECT_EQ(grid.model()->index(1, 3).data().toString(), "50");

    // The wheel over closed cells, with and without a selected cell.
    grid.setCurrentIndex(grid.model()->index(1, 3));
    for (int col : {3, 4, 10}) {
        const QPointF at = grid.visualRect(grid.model()->index(1, col)).center();
        for (int delta : {120, -120, 360}) {
            QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid.viewport(), &wheel);
        }
    }
    // Gives any queued opening of an editor time to happen before checking that none did.
    QTest::qWait(50);
    EXPECT_FALSE(grid.findChild<TPickCombo *>());
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
    // No scrolling, no change to the line texts and no ElementChanged.
    EXPECT_EQ(Texts(CurPreset()), texts);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(GridEditors, RefusedCellShowsItsMessageAfterTheListClosed) {
    TPresetEditor editor(Context(), nullptr);
    SelectPreset(0);
    editor.ShowElement(0, Device());
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QStringList texts = Texts(CurPreset());

    TPickGridView &grid = editor.Grid(TPresetGrid::Motif);
    // Row 2, column 5 is the second motif's share of a value both motifs hold, so the pick is
    // refused. The message appears only after the list has closed, the cell stays blank, row 1
    // keeps 75, and the lines are unchanged.
    TPickCombo *combo = OpenCell(grid, 2, 5);
    ASSERT_NE(combo, nullptr);
    Choose(combo, QStringLiteral("20"));
    ASSERT_TRUE(Closed(grid));
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Messages.isEmpty(); }));
    EXPECT_EQ(Dialogs.Messages, QStringList{"Velocity-Low has a single value for both Motifs.."});
    EXPECT_EQ(grid.model()->index(2, 5).data().toString(), "");
    EXPECT_EQ(grid.model()->index(1, 5).data().toString(), "75");
    EXPECT_EQ(Texts(CurPreset()), texts);
}

TEST_F(GridEditors, DisabledGridsOpenNoList) {
    TPresetEditor presets(Context(), nullptr);
    TChordSeqEditor chords(Context(), nullptr);
    // With the resource session shown and editing off, every grid of both editors is disabled, and
    // a double click opens no editor.
    Workspace.SetShownSession(TSessionRole::Resource);
    presets.ShowElement(0, Workspace.ResourceSession());
    chords.ShowElement(0, Workspace.ResourceSession());
    presets.AllowEditing(false);
    chords.AllowEditing(false);
    presets.show();
    chords.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&presets));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chords));
    for (TPresetGrid g : ALL_PRESET_GRIDS)
        EXPECT_FALSE(presets.Grid(g).isEnabled());
    EXPECT_FALSE(chords.Grid(TChordGrid::Changes).isEnabled());
    EXPECT_FALSE(chords.Grid(TChordGrid::Structure).isEnabled());

    TPickGridView &grid = presets.Grid(TPresetGrid::Drone);
    const QRect cell = grid.visualRect(grid.model()->index(1, 2));
    DoubleClick(grid.viewport(), cell.center());
    QTest::qWait(50);
    EXPECT_FALSE(grid.findChild<TPickCombo *>());
    // What a resource preset holds is still readable.
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), "Off");

    // AllowEditing(true) enables the grids again, here while the resource session is still shown.
    presets.AllowEditing(true);
    chords.AllowEditing(true);
    EXPECT_TRUE(presets.Grid(TPresetGrid::Mod).isEnabled());
    EXPECT_TRUE(chords.Grid(TChordGrid::Structure).isEnabled());
}

TEST_F(GridEditors, ChordChangeChoiceRedrawsBothGrids) {
    TChordSeqEditor editor(Context(), nullptr);
    SelectChordSeq(4);
    editor.ShowElement(4, Device());
    editor.AllowEditing(true);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    TPickGridView &changes = editor.Grid(TChordGrid::Changes);
    // The key list shows all 12 entries without scrolling. Bb stores 11 at position 38, and the
    // prefix "<CSeq5-" marks slot 4.
    TPickCombo *combo = OpenCell(changes, 8, TABLE_KEY);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Db");
    EXPECT_EQ(combo->maxVisibleItems(), 12);
    Choose(combo, QStringLiteral("Bb"));
    ASSERT_TRUE(Closed(changes));
    EXPECT_EQ(changes.model()->index(8, TABLE_KEY).data().toString(), "Bb");
    EXPECT_EQ(CurChordSeq().Sections[1].Changes[1].Key, 11);
    EXPECT_EQ(TextValue(CurChordSeq().Line, 38), "11");
    EXPECT_TRUE(CurChordSeq().Line.Text.startsWith(QLatin1String("<CSeq5-")));

    TPickGridView &structure = editor.Grid(TChordGrid::Structure);
    // Setting structure row 3 from "C" to "-" stores 0 and blanks both its cells.
    combo = OpenCell(structure, 3, 1);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "C");
    Choose(combo, QStringLiteral("-"));
    ASSERT_TRUE(Closed(structure));
    EXPECT_EQ(CurChordSeq().Repeats[2].Section, 0);
    EXPECT_EQ(structure.model()->index(3, 1).data().toString(), "");
    EXPECT_EQ(structure.model()->index(3, 2).data().toString(), "");

    // A blank change gets its beat first and shows again.
    combo = OpenCell(changes, 18, TABLE_BEAT);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->maxVisibleItems(), 16);
    Choose(combo, QStringLiteral("0.0"));
    ASSERT_TRUE(Closed(changes));
    EXPECT_EQ(changes.model()->index(18, TABLE_KEY).data().toString(), "");
    combo = OpenCell(changes, 18, TABLE_BEAT);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), -1);
    Choose(combo, QStringLiteral("2.0"));
    ASSERT_TRUE(Closed(changes));
    EXPECT_EQ(changes.model()->index(18, TABLE_BEAT).data().toString(), "2.0");
    EXPECT_EQ(changes.model()->index(18, TABLE_MODE).data().toString(), "Phrygian");
    EXPECT_EQ(CurChordSeq().Line.GetVal(85), 4);
}

// Each grid fits its cells with no scrollbar range, its last cell lies inside the viewport, and a
// data row is 20 pixels high.
TEST_F(GridEditors, GridsAreExactlyAsLargeAsTheirCells) {
    TPresetEditor presets(Context(), nullptr);
    TChordSeqEditor chords(Context(), nullptr);
    presets.ShowElement(0, Device());
    chords.ShowElement(0, Device());
    presets.show();
    chords.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&presets));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chords));
    std::vector<TPickGridView *> grids{&chords.Grid(TChordGrid::Changes),
                                       &chords.Grid(TChordGrid::Structure)};
    for (TPresetGrid g : ALL_PRESET_GRIDS)
        grids.push_back(&presets.Grid(g));
    for (TPickGridView *grid : grids) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        const QAbstractItemModel *m = grid->model();
        const QRect last = grid->visualRect(m->index(m->rowCount() - 1, m->columnCount() - 1));
        EXPECT_TRUE(grid->viewport()->rect().contains(last));
        EXPECT_EQ(grid->rowHeight(1), 20);
    }
}

} // namespace
