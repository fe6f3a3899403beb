// The map of a whole-session comparison: every element's state at a glance, each pair opened
// from it by mouse or keyboard, and a working side that follows the working session.

#include "SessionCompareView.h"
#include "CompareFixture.h"
#include "CompareMap.h"
#include "ElementCompareView.h"
#include "UserInput.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class SessionCompare : public CompareFixture {
protected:
    void SetUp() override {
        CompareFixture::SetUp();
        Other = Factory();
        Other.Presets[1].Name = QStringLiteral("Warm pad");
        Other.Patterns[6].Steps[4] += 2;
        Other.Patterns[6].BuildValString();
        Other.Rhythms[0].Line.Text.clear();
        View = std::make_unique<TSessionCompareView>(Context, nullptr);
        Workspace.DeviceSession().TakeContent(Factory());
        View->SetSides({Workspace.DeviceSession(), QStringLiteral("the working session"),
                        TVersionOrigin::WorkingSession},
                       {Other, QStringLiteral("\"Other.ses\""), TVersionOrigin::File});
    }

    TCompareMapModel &Model() { return View->Map().Model(); }
    QString CellText(TElementKind kind, int slot) {
        return Model().IndexOf(kind, slot).data(Qt::AccessibleTextRole).toString();
    }
    QColor CellColour(TElementKind kind, int slot) {
        return Model().IndexOf(kind, slot).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    // The window shown and active, the map with the focus: keys go where the user's would.
    void ShowAndFocusMap() {
        View->show();
        QApplication::setActiveWindow(View.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(View.get()));
        View->Map().setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &View->Map());
    }
    static void Key(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }

    TSession Other;
    std::unique_ptr<TSessionCompareView> View;
};

TEST_F(SessionCompare, TheMapShowsEveryElementsStateByKind) {
    EXPECT_EQ(Model().rowCount(), 4);
    EXPECT_EQ(View->Comparison().Count(TElementState::Equal), 50);
    EXPECT_EQ(CellText(TElementKind::Preset, 0), QStringLiteral("Preset 1: equal"));
    EXPECT_EQ(CellText(TElementKind::Preset, 1), QStringLiteral("Preset 2: renamed"));
    EXPECT_EQ(CellText(TElementKind::Pattern, 6), QStringLiteral("Pattern 27: different: Step 5"));
    EXPECT_EQ(CellText(TElementKind::Rhythm, 0), QStringLiteral("Rhythm 21: missing"));
    EXPECT_EQ(CellText(TElementKind::ChordSeq, 4), QStringLiteral("Sequence 5: equal"));
    for (const auto &[kind, slot, state] :
         {std::tuple{TElementKind::Preset, 0, TElementState::Equal},
          std::tuple{TElementKind::Preset, 1, TElementState::Renamed},
          std::tuple{TElementKind::Pattern, 6, TElementState::Different},
          std::tuple{TElementKind::Rhythm, 0, TElementState::Missing}})
        EXPECT_EQ(CellColour(kind, slot), TCompareMapModel::StateColour(state));
    // The cells show the device's numbers; there are none beyond a kind's slots.
    EXPECT_EQ(Model().IndexOf(TElementKind::Pattern, 0).data().toString(), QStringLiteral("21"));
    EXPECT_EQ(Model().flags(Model().index(0, 8)), Qt::NoItemFlags);
    EXPECT_EQ(Model().flags(Model().index(3, 5)), Qt::NoItemFlags);
}

TEST_F(SessionCompare, AClickOnACellOpensItsPair) {
    View->show();
    const QModelIndex cell = Model().IndexOf(TElementKind::Pattern, 6);
    MouseClick(View->Map().viewport(), Qt::LeftButton, Qt::NoModifier,
               View->Map().visualRect(cell).center());

    TElementCompareView &pair = View->Pair();
    ASSERT_TRUE(pair.HasPair());
    EXPECT_EQ(pair.Version(0).Source, QStringLiteral("the working session"));
    EXPECT_EQ(pair.Version(1).Source, QStringLiteral("\"Other.ses\""));
    EXPECT_EQ(pair.Version(1).Lines, QStringList{Other.Patterns[6].Line.Text});
    EXPECT_EQ(pair.findChild<QLabel *>(QStringLiteral("lPairTitle"))->text(),
              QStringLiteral("Pattern 27"));
}

// The arrow keys move between elements only: past a short row's end they stop on its last
// element.
TEST_F(SessionCompare, ArrowKeysStayOnTheElements) {
    ShowAndFocusMap();
    for (int i = 0; i < 10; ++i)
        Key(Qt::Key_Right);
    EXPECT_EQ(View->Map().currentIndex(), Model().IndexOf(TElementKind::Preset, 7));
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    EXPECT_EQ(View->Map().currentIndex(), Model().IndexOf(TElementKind::Pattern, 19));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(View->Map().currentIndex(), Model().IndexOf(TElementKind::ChordSeq, 4));
}

// From the map to a pair and its version brought back, by keyboard alone; the map follows the
// working session, through the step and its undo.
TEST_F(SessionCompare, KeyboardAloneGoesFromTheMapToAPairAndBringsItBack) {
    ShowAndFocusMap();
    Key(Qt::Key_Down);
    for (int i = 0; i < 6; ++i)
        Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    ASSERT_TRUE(View->Pair().HasPair());
    EXPECT_EQ(View->Pair().Slot(), 6);
    EXPECT_EQ(View->Pair().Version(0).Kind, TElementKind::Pattern);
    EXPECT_EQ(QApplication::focusWidget(), &View->Map()) << "the map keeps the focus";

    Key(Qt::Key_Tab);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("bBringBackB"));
    Key(Qt::Key_Space);

    EXPECT_EQ(Workspace.DeviceSession().Patterns[6].Line.Text, Other.Patterns[6].Line.Text);
    EXPECT_EQ(CellText(TElementKind::Pattern, 6), QStringLiteral("Pattern 27: equal"));
    EXPECT_EQ(View->Pair().Comparison().State, TElementState::Equal) << "the pair follows too";

    Workspace.Undo();
    EXPECT_EQ(CellText(TElementKind::Pattern, 6), QStringLiteral("Pattern 27: different: Step 5"));
}

} // namespace
