// Two versions of one element side by side: what is marked, what is listed, what each version
// can be used for, and bringing one back.

#include "ElementCompareView.h"
#include "ChordGridModel.h"
#include "ChordSeqEditor.h"
#include "CompareFixture.h"
#include "PickGridModel.h"
#include "PresetEditor.h"
#include "PresetGridModel.h"
#include "SlotDrop.h"
#include "UserInput.h"
#include "ValueBar.h"

#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <functional>
#include <set>

namespace {

using TCell = std::tuple<int, int, int>; // grid, row, column

class ElementCompare : public CompareFixture {
protected:
    TElementCompareView &View() {
        // The view is created on first use, after the fixture's SetUp has set the data folder.
        if (!Pair)
            Pair = std::make_unique<TElementCompareView>(Context, nullptr);
        return *Pair;
    }
    template <class T> T *Find(const QString &name) {
        T *w = View().findChild<T *>(name);
        // A missing widget is a non-fatal failure that names the object, and the function then
        // returns null.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QPushButton *Button(const char *name) { return Find<QPushButton>(QLatin1String(name)); }

    // The bars of side drawn with a mark, by number.
    std::set<int> MarkedBars(int side) {
        std::set<int> marked;
        for (const TValueBar *bar : View().Editor(side)->findChildren<TValueBar *>())
            if (bar->Marked())
                marked.insert(bar->objectName().right(2).toInt());
        return marked;
    }
    // The grid cells of side drawn on the mark's colour.
    std::set<TCell> MarkedCells(int side) {
        // Only preset and chord sequence editors contribute grids. For an editor of any other kind
        // the result is empty, which is why the Pattern and Rhythm cases expect no cells.
        std::vector<std::pair<int, const TPickGridModel *>> models;
        if (auto *p = dynamic_cast<TPresetEditor *>(View().Editor(side)))
            for (const TPresetGrid g : ALL_PRESET_GRIDS)
                models.emplace_back(int(g), &p->Model(g));
        if (auto *c = dynamic_cast<TChordSeqEditor *>(View().Editor(side)))
            for (const TChordGrid g : {TChordGrid::Changes, TChordGrid::Structure})
                models.emplace_back(int(g), &c->Model(g));
        std::set<TCell> marked;
        for (const auto &[grid, model] : models)
            for (int row = 0; row < model->rowCount(); ++row)
                for (int col = 0; col < model->columnCount(); ++col) {
                    const QVariant brush = model->index(row, col).data(Qt::BackgroundRole);
                    // A cell counts as marked only when its background colour equals MarkColour
                    // exactly. A cell without a background gives an invalid colour, which never
                    // matches.
                    if (brush.value<QBrush>().color() == TPickGridModel::MarkColour)
                        marked.insert({grid, row, col});
                }
        return marked;
    }

    std::unique_ptr<TElementCompareView> Pair;
};

struct TMarkCase {
    const char *Name;
    TElementKind Kind;
    int Slot;
    // The change is applied to B only; A stays the factory session.
    std::function<void(TSession &)> Change; // made to B
    std::set<int> Bars;
    std::set<TCell> Cells;
    QString Text;
};

// Makes gtest print the case's name instead of the raw bytes of the struct.
void PrintTo(const TMarkCase &c, std::ostream *os) {
    *os << c.Name;
}

class ElementCompareMarks : public ElementCompare,
                            public ::testing::WithParamInterface<TMarkCase> {};

// Both sides mark the same places, exactly those whose values differ, and the line of text
// names their columns.
TEST_P(ElementCompareMarks, MarkExactlyWhatDiffersOnBothSides) {
    const TMarkCase &c = GetParam();
    const TSession a = Factory();
    TSession b = Factory();
    c.Change(b);

    View().ShowPair(Version(a, c.Kind, c.Slot), Version(b, c.Kind, c.Slot));

    // Both sides are checked against the same expectations, because marks must appear on each
    // side.
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(MarkedBars(side), c.Bars) << "side " << side;
        EXPECT_EQ(MarkedCells(side), c.Cells) << "side " << side;
        EXPECT_EQ(View().Editor(side)->accessibleDescription(), c.Text);
    }
    EXPECT_EQ(Find<QLabel>("lDiffColumns")->text(), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ElementCompareMarks,
    ::testing::Values(
        TMarkCase{"PatternSteps",
                  TElementKind::Pattern,
                  2,
                  [](TSession &s) {
                      // Indices 4 and 15 appear as bars 5 and 16 and as "Step 5, Step 16".
                      s.Patterns[2].Steps[4] += 1;
                      s.Patterns[2].Steps[15] += 1;
                      s.Patterns[2].BuildValString();
                  },
                  {5, 16},
                  {},
                  QStringLiteral("Differs in 2 columns: Step 5, Step 16.")},
        TMarkCase{"RhythmBeatAndName",
                  TElementKind::Rhythm,
                  19,
                  [](TSession &s) {
                      s.Rhythms[19].Beats[11] = 0;
                      // The name is not a bar. It appears in the text after the column list and
                      // does not count as a column, so the text says "1 column".
                      s.Rhythms[19].Name = QStringLiteral("Swing");
                      s.Rhythms[19].BuildValString();
                  },
                  {12},
                  {},
                  QStringLiteral("Differs in 1 column: Beat 12. Names: A \u201CRhythm 40\u201D, "
                                 "B \u201CSwing\u201D.")},
        TMarkCase{"PresetCells",
                  TElementKind::Preset,
                  1,
                  [](TSession &s) {
                      // The expected cells are where the preset editor draws PAD Position and MOD
                      // 3 Destination. Each cell is given as grid, row, column.
                      s.Presets[1].Pad.Position += 1;
                      s.Presets[1].Mods[3].Dest += 1;
                      s.Presets[1].BuildValString();
                  },
                  {},
                  {{int(TPresetGrid::Pad), 1, 3}, {int(TPresetGrid::Mod), 3, 3}},
                  QStringLiteral("Differs in 2 columns: PAD Position, MOD 3 Destination.")},
        TMarkCase{"ChordCells",
                  TElementKind::ChordSeq,
                  2,
                  [](TSession &s) {
                      // Change 3 of the second section is expected in the Changes grid at row 9,
                      // and repeat index 3 in row 4 of the Structure grid, as "B 3 Key" and
                      // "Structure 4 Repeat".
                      s.ChordSeqs[2].Sections[1].Changes[2].Key += 1;
                      s.ChordSeqs[2].Repeats[3].Repeat += 1;
                      s.ChordSeqs[2].BuildValString();
                  },
                  {},
                  {{int(TChordGrid::Changes), 9, TABLE_KEY}, {int(TChordGrid::Structure), 4, 2}},
                  QStringLiteral("Differs in 2 columns: B 3 Key, Structure 4 Repeat.")},
        TMarkCase{"Equal",
                  TElementKind::Pattern,
                  0,
                  [](TSession &) {},
                  {},
                  {},
                  QStringLiteral("The two versions are equal.")}),
    [](const ::testing::TestParamInfo<TMarkCase> &info) { return std::string(info.param.Name); });

TEST_F(ElementCompare, EachSideShowsItsOwnVersionAndAnotherPairTakesTheMarksAway) {
    const TSession a = Factory();
    TSession b = Factory();
    // Adding 3 makes the two sides show different values in the same bar.
    b.Patterns[2].Steps[4] += 3;
    b.Patterns[2].BuildValString();
    View().ShowPair(Version(a, TElementKind::Pattern, 2), Version(b, TElementKind::Pattern, 2));
    const auto bar = [this](int side) {
        return View().Editor(side)->findChild<TValueBar *>(QStringLiteral("pbStep05"));
    };
    ASSERT_TRUE(bar(0) && bar(1));
    EXPECT_EQ(bar(0)->Value(), a.Patterns[2].Steps[4]);
    EXPECT_EQ(bar(1)->Value(), b.Patterns[2].Steps[4]);

    // Slot 3 is equal in both sessions, so any mark left over from the slot 2 pair would show up
    // here.
    View().ShowPair(Version(a, TElementKind::Pattern, 3), Version(b, TElementKind::Pattern, 3));
    EXPECT_TRUE(MarkedBars(0).empty());
    EXPECT_TRUE(MarkedBars(1).empty());
    // Nothing of the working session was shown or changed.
    EXPECT_EQ(Workspace.History().count(), 0);
}

// What a version can be used for follows from where it comes from: the working session's own
// element is not brought back into itself, the ZYRN's is not sent to the ZYRN, and sending
// waits for a connected ZYRN.
TEST_F(ElementCompare, ActionsFollowEachVersionsOrigin) {
    const TSession other = Factory();
    View().ShowPair(Working(TElementKind::Rhythm, 4),
                    Version(other, TElementKind::Rhythm, 4, TVersionOrigin::Device,
                            QStringLiteral("the ZYRN")));
    View().show();
    // Side A is the working session's own element, so it cannot be brought back. Side B comes from
    // the device, so it cannot be sent.
    EXPECT_FALSE(Button("bBringBackA")->isVisible());
    EXPECT_TRUE(Button("bSendVersionA")->isVisible());
    EXPECT_FALSE(Button("bSendVersionA")->isEnabled()) << "not connected";
    EXPECT_TRUE(Button("bBringBackB")->isVisible());
    EXPECT_EQ(Button("bBringBackB")->text(), QStringLiteral("Bring back B into Rhythm 25"));
    EXPECT_FALSE(Button("bSendVersionB")->isVisible());
    EXPECT_EQ(Find<QLabel>("lVersionB")->text(),
              QStringLiteral("(the ZYRN keeps no names) \u2014 drag onto a slot of the Edit page"));

    // B is back to the default file origin, so sending it is offered again.
    View().ShowPair(Working(TElementKind::Rhythm, 4), Version(other, TElementKind::Rhythm, 4));
    EXPECT_TRUE(Button("bSendVersionB")->isVisible());
    // The buttons become enabled after connecting without another ShowPair, so their state follows
    // the link's connection.
    Link->Connect(MAKE_ZYRN);
    ASSERT_TRUE(Link->Connected());
    EXPECT_TRUE(Button("bSendVersionA")->isEnabled());
    EXPECT_TRUE(Button("bSendVersionB")->isEnabled());
}

// Bringing a version back is one undoable step that Undo takes back whole, name included; a
// version of the ZYRN, which keeps no names, leaves the slot its name.
TEST_F(ElementCompare, BringingBackIsOneStepThatUndoTakesBack) {
    TSession &working = Workspace.DeviceSession();
    // The rename is itself an undoable step. It is counted into steps, so the following check
    // measures only the bring-back.
    Workspace.RenameElement(TElementKind::Pattern, 2, QStringLiteral("Mine"));
    const int steps = Workspace.History().count();
    const QString before = working.Patterns[2].Line.Text;
    TSession file = Factory();
    file.Patterns[2].Name = QStringLiteral("Old bass");
    file.Patterns[2].Steps[0] = 17;
    file.Patterns[2].BuildValString();

    View().ShowPair(Working(TElementKind::Pattern, 2), Version(file, TElementKind::Pattern, 2));
    Button("bBringBackB")->click();

    EXPECT_EQ(working.Patterns[2].Steps[0], 17);
    EXPECT_EQ(working.Patterns[2].Name, QStringLiteral("Old bass"));
    ASSERT_EQ(Workspace.History().count(), steps + 1);
    EXPECT_EQ(Workspace.History().undoText(), QStringLiteral("Bring back Pattern 23"));
    EXPECT_EQ(Find<QLabel>("lCompareInfo")->text(),
              QStringLiteral("Pattern 23 brought back from B.ses. Undo takes it back."));

    Workspace.Undo();
    EXPECT_EQ(working.Patterns[2].Line.Text, before);
    EXPECT_EQ(working.Patterns[2].Name, QStringLiteral("Mine"));

    // The device version is brought back after the undo, so Steps[0] becomes 17 again while the
    // name "Mine" set by the rename stays.
    View().ShowPair(Working(TElementKind::Pattern, 2),
                    Version(file, TElementKind::Pattern, 2, TVersionOrigin::Device));
    Button("bBringBackB")->click();
    EXPECT_EQ(working.Patterns[2].Steps[0], 17);
    EXPECT_EQ(working.Patterns[2].Name, QStringLiteral("Mine"));
}

// The handle of a version starts a drag that carries it as the library's drags carry their
// results; a slot of the Edit page takes it as one of those.
TEST_F(ElementCompare, DraggingAVersionCarriesItToASlot) {
    TSession file = Factory();
    file.Rhythms[6].Beats[3] = 99;
    file.Rhythms[6].Name = QStringLiteral("Shuffle");
    file.Rhythms[6].BuildValString();
    View().ShowPair(Working(TElementKind::Rhythm, 6), Version(file, TElementKind::Rhythm, 6));
    std::unique_ptr<QMimeData> dragged;
    QWidget *source = nullptr;
    // The starter records the source widget and the data instead of running a drag, so the test
    // can inspect what would be carried.
    View().SetDragStarter([&](QWidget *from, std::unique_ptr<QMimeData> data) {
        source = from;
        dragged = std::move(data);
    });
    auto *handle = Find<QLabel>("lVersionB");
    MousePress(handle, Qt::LeftButton, Qt::NoModifier, {4, 4});
    // The move is three times the platform's drag distance below the press point, well past the
    // threshold that starts a drag.
    Mouse(handle, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier,
          QPoint(4, 4) + QPoint(0, 3 * QApplication::startDragDistance()));

    ASSERT_TRUE(dragged);
    EXPECT_EQ(source, handle);
    const TCarriedElements *carried = CarriedElements(dragged.get());
    ASSERT_TRUE(carried);
    ASSERT_EQ(carried->Rhythms.size(), 1u);
    // The rhythm is dropped on slot 9, not its own slot 6, so the values and name arriving there
    // must come from the carried data.
    const TDropResult dropped = DropCarried(Workspace, 9, *carried);
    EXPECT_TRUE(dropped.Done);
    EXPECT_EQ(Workspace.DeviceSession().Rhythms[9].Beats[3], 99);
    EXPECT_EQ(Workspace.DeviceSession().Rhythms[9].Name, QStringLiteral("Shuffle"));

    // The working session's own version is no drag source.
    dragged.reset();
    // Only a drag from lVersionA can set dragged from here on, because it was reset just before.
    auto *own = Find<QLabel>("lVersionA");
    MousePress(own, Qt::LeftButton, Qt::NoModifier, {4, 4});
    Mouse(own, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier,
          QPoint(4, 4) + QPoint(0, 3 * QApplication::startDragDistance()));
    EXPECT_FALSE(dragged);
}

} // namespace
