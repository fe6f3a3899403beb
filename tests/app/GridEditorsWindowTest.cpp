// The preset and chord sequence grids inside the window: they fit their tabs of the fixed-size
// window without scrolling, and an edit made in them reaches the device's flash through the
// store buttons (simulator on a pseudo-terminal, real serial port).

#include "ChordGrids.h"
#include "EditPage.h"
#include "PickGridView.h"
#include "PickListDelegate.h"
#include "PresetGrids.h"
#include "SessionFile.h"
#include "SessionLines.h"
#include "SimWindowFixture.h"
#include "UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

class GridEditorsWindow : public SimWindowFixture {
protected:
    // The window started with port (null: none) and shown on the Edit page's tab Tab.
    TfMain &ShowEditTab(const QString &port, int tab) {
        TfMain &w = StartWith(port);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        Control<QTabWidget>("pcMain")->setCurrentWidget(&w.EditPage());
        Control<QTabWidget>("pcEdit")->setCurrentIndex(tab);
        return w;
    }

    TPickGridView *Grid(const char *name) { return Control<TPickGridView>(name); }

    // Double-clicks a cell, waits for its list and clicks entry text in it.
    void Choose(TPickGridView *grid, int row, int col, const QString &text) {
        ASSERT_NE(grid, nullptr);
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        DoubleClick(grid->viewport(), cell.center());
        TPickCombo *combo = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            combo = grid->findChild<TPickCombo *>();
            return combo && combo->view()->isVisible();
        }));
        QAbstractItemView *list = combo->view();
        const QModelIndex entry = list->model()->index(combo->findText(text), 0);
        ASSERT_TRUE(entry.isValid()) << text.toStdString();
        list->scrollTo(entry);
        list->setCurrentIndex(entry);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return !grid->findChild<TPickCombo *>(); }));
    }

    void ExpectWholeAndVisible(const char *name) {
        SCOPED_TRACE(name);
        TPickGridView *grid = Grid(name);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->visibleRegion().boundingRect(), grid->rect());
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        const QRect inWindow(grid->mapTo(Window.get(), QPoint(0, 0)), grid->size());
        EXPECT_TRUE(Window->rect().contains(inWindow));
    }
};

// A preset cell changed with the keyboard alone: Tab from the last preset slot to the first
// grid, the arrows to a cell (never onto the title row or the label column), Space opens its
// list, Down or Up and Return choose another entry; Ctrl+Z takes it back. Only the grid with
// the focus shows a current cell, and Tab goes on to the next grid.
TEST_F(GridEditorsWindow, APresetCellChangedWithTheKeyboardAlone) {
    TfMain &w = ShowEditTab(QString(), 0);
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    auto type = [](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget *popup = QApplication::activePopupWidget();
        QWidget *target = popup ? popup->focusWidget() : QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), mods);
    };
    auto shown = [this](const char *name) {
        return Grid(name)->selectionModel()->selectedIndexes();
    };
    TPickGridView *drone = Grid("sgPreDrone");
    auto at = [drone](int row, int col) { return drone->model()->index(row, col); };
    // The keyboard alone: no mouse button may count as held (a test before may have left one
    // pressed), or the list would wait for its release.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QApplication::mouseButtons().testFlag(b))
            QTest::mouseRelease(Control<QWidget>("stInfo"), b);
    ASSERT_EQ(QApplication::mouseButtons(), Qt::NoButton);

    Control<QWidget>("lePre08")->setFocus(Qt::MouseFocusReason);
    type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), drone);
    EXPECT_EQ(drone->currentIndex(), at(1, 1)) << "the first data cell, not the title row";
    type(Qt::Key_Up);
    type(Qt::Key_Left);
    type(Qt::Key_Home);
    EXPECT_EQ(drone->currentIndex(), at(1, 1)) << "the title row and the labels are no stops";
    type(Qt::Key_Right);
    type(Qt::Key_Right);
    ASSERT_EQ(drone->currentIndex(), at(1, 3)); // "Octave"
    EXPECT_EQ(shown("sgPreDrone"), QModelIndexList{at(1, 3)});
    for (const char *other : {"sgPrePad", "sgPreMotif", "sgPreLFO", "sgPreMod"})
        EXPECT_TRUE(shown(other).isEmpty()) << other;

    TWorkspace &ws = w.Workspace();
    const TPreset &preset = ws.DeviceSession().Presets[0];
    const QStringList pick = PresetCellPick(preset, TPresetGrid::Drone, 1, 3);
    const QString before = PresetCellText(preset, TPresetGrid::Drone, 1, 3);
    const int from = pick.indexOf(before);
    ASSERT_GE(from, 0);
    const bool down = from + 1 < pick.size();
    const QString chosen = pick[down ? from + 1 : from - 1];
    const QStringList texts = AllTexts(ws.DeviceSession());

    type(Qt::Key_Space);
    TPickCombo *combo = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        combo = drone->findChild<TPickCombo *>();
        return combo && combo->view()->isVisible();
    }));
    type(down ? Qt::Key_Down : Qt::Key_Up);
    type(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !drone->findChild<TPickCombo *>(); }));
    EXPECT_EQ(PresetCellText(preset, TPresetGrid::Drone, 1, 3), chosen);
    EXPECT_EQ(drone->model()->data(at(1, 3)).toString(), chosen);
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_EQ(QApplication::focusWidget(), drone) << "the focus is back on the grid";
    ASSERT_EQ(ws.History().count(), 1);

    type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PresetCellText(preset, TPresetGrid::Drone, 1, 3), before);
    EXPECT_TRUE(AllTexts(ws.DeviceSession()) == texts);

    ASSERT_EQ(QApplication::focusWidget(), drone);
    type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Grid("sgPrePad")) << "Tab leaves the grid";
    EXPECT_TRUE(shown("sgPreDrone").isEmpty());
    EXPECT_EQ(shown("sgPrePad").size(), 1);
}

// Home goes to the first cell with a list in the current row, Ctrl+Home to the first one of the
// grid, from anywhere in every preset and chord sequence grid: the row labels and the title row
// are no stops.
TEST_F(GridEditorsWindow, HomeAndCtrlHomeStopAtTheFirstCellWithAList) {
    TfMain &w = ShowEditTab(QString(), 0);
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    struct TCase {
        const char *Grid;
        int Tab; // of the Edit page
    };
    const TCase cases[] = {{"sgPreDrone", 0}, {"sgPrePad", 0}, {"sgPreMotif", 0},
                           {"sgPreLFO", 0},   {"sgPreMod", 0}, {"sgChordChange", 3},
                           {"sgStructure", 3}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Grid);
        Control<QTabWidget>("pcEdit")->setCurrentIndex(c.Tab);
        TPickGridView *grid = Grid(c.Grid);
        ASSERT_NE(grid, nullptr);
        const QAbstractItemModel *model = grid->model();
        const auto isPick = [model](int row, int col) {
            return model->flags(model->index(row, col)).testFlag(Qt::ItemIsSelectable);
        };
        // The first cell with a list, in the grid and in each row.
        QModelIndex first;
        std::vector<int> firstInRow(std::size_t(model->rowCount()), -1);
        for (int row = model->rowCount() - 1; row >= 0; --row)
            for (int col = model->columnCount() - 1; col >= 0; --col)
                if (isPick(row, col)) {
                    firstInRow[std::size_t(row)] = col;
                    first = model->index(row, col);
                }
        ASSERT_TRUE(first.isValid());
        grid->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        int tried = 0;
        for (int row = first.row(); row < model->rowCount(); ++row)
            for (int col = 0; col < model->columnCount(); ++col) {
                if (!isPick(row, col) || col == firstInRow[std::size_t(row)])
                    continue;
                ++tried;
                const QModelIndex start = model->index(row, col);
                grid->setCurrentIndex(start);
                QTest::keyClick(grid, Qt::Key_Home);
                EXPECT_EQ(grid->currentIndex(), model->index(row, firstInRow[std::size_t(row)]))
                    << "Home from row " << row << ", column " << col;
                grid->setCurrentIndex(start);
                QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
                EXPECT_EQ(grid->currentIndex(), first)
                    << "Ctrl+Home from row " << row << ", column " << col;
            }
        EXPECT_GT(tried, 0) << "a cell away from the first one in its row";
        EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    }
}

TEST_F(GridEditorsWindow, GridsFitTheirTabsWithoutScrolling) {
    TfMain &w = ShowEditTab(QString(), 0);
    EXPECT_EQ(w.size(), QSize(990, 665));
    for (TPresetGrid g : ALL_PRESET_GRIDS)
        ExpectWholeAndVisible(PresetGridDef(g).Name);
    Control<QTabWidget>("pcEdit")->setCurrentIndex(3);
    ExpectWholeAndVisible("sgChordChange");
    ExpectWholeAndVisible("sgStructure");
}

TEST_F(GridEditorsWindow, EditedPresetAndChordChangeReachTheFlash) {
    StartSim();
    TfMain &w = ShowEditTab(SimPort(), 0);
    ASSERT_TRUE(w.Link().Connected());

    Choose(Grid("sgPrePad"), 1, 3, QStringLiteral("77"));
    Choose(Grid("sgPreMod"), 2, 3, QStringLiteral("CC 7"));
    Choose(Grid("sgPreMod"), 2, 4, QStringLiteral("05 - USB 3"));
    TPreset &preset = w.Workspace().DeviceSession().Presets[0];
    EXPECT_EQ(preset.Pad.Position, 77);
    EXPECT_EQ(preset.Lines[0].GetVal(0), 77);
    EXPECT_EQ(preset.Lines[6].GetVal(3), 38);
    EXPECT_EQ(preset.Lines[7].GetVal(3), 31);
    Control<QAbstractButton>("bStorePresets")->click();
    Settle();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();

    TSession flash = Flash();
    EXPECT_EQ(flash.Presets[0].Lines[0].GetVal(0), 77);
    EXPECT_EQ(flash.Presets[0].Lines[6].GetVal(3), 38);
    EXPECT_EQ(flash.Presets[0].Lines[7].GetVal(3), 31);
    for (int l = 0; l < PRESET_LINE_COUNT; ++l)
        EXPECT_EQ(flash.Presets[0].Lines[std::size_t(l)].Values,
                  preset.Lines[std::size_t(l)].Values)
            << "line " << l;

    Control<QTabWidget>("pcEdit")->setCurrentIndex(3);
    Choose(Grid("sgChordChange"), 8, TABLE_KEY, QStringLiteral("Bb"));
    Choose(Grid("sgStructure"), 2, 2, QStringLiteral(":║ 8"));
    TChordSeq &seq = w.Workspace().DeviceSession().ChordSeqs[0];
    EXPECT_EQ(seq.Line.GetVal(38), 11);
    EXPECT_EQ(seq.Line.GetVal(93), 8);
    Control<QAbstractButton>("bStoreSequences")->click();
    Settle();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();

    flash = Flash();
    EXPECT_EQ(flash.ChordSeqs[0].Line.GetVal(38), 11);
    EXPECT_EQ(flash.ChordSeqs[0].Line.GetVal(93), 8);
    EXPECT_EQ(flash.ChordSeqs[0].Line.Values, seq.Line.Values);
}

} // namespace
