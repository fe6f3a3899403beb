/*
 * Tests dragging elements between slots of the Edit page. MakeDragData writes a TDragSource under
 * ElementMimeType, headed by a token of the current run, and ReadDragData reads it back or refuses
 * anything else. AcceptsDrop decides whether a source may land on a target slot. DropOnSlot copies
 * ticked resource entries into the device session, or swaps or copies one slot with another.
 * DropCarried lands elements carried in MIME data as a single undoable step. Device-session drops
 * emit SessionReplaced.
 */
#include "SlotDrop.h"

#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "SessionLines.h"
#include "Settings.h"
#include "Workspace.h"

#include <QMimeData>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(DragData, CarriesItsSourceAndRefusesEverythingElse) {
    for (const TDragSource &source :
         {TDragSource{TElementKind::Pattern, true, -1},
          TDragSource{TElementKind::Rhythm, false, 19}, TDragSource{TElementKind::Preset, false, 0},
          TDragSource{TElementKind::ChordSeq, true, -1}}) {
        // Every source, whether from the resource list with slot -1 or from a numbered slot, must
        // come back equal after the round trip.
        const std::unique_ptr<QMimeData> data = MakeDragData(source);
        EXPECT_FALSE(data->hasText()) << "a slot edit must find no text to insert";
        const std::optional<TDragSource> read = ReadDragData(data.get());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, source);
    }

    QMimeData text;
    text.setText(QStringLiteral("Bass line"));
    EXPECT_FALSE(ReadDragData(&text));
    EXPECT_FALSE(ReadDragData(nullptr));

    // Our type, but not from this run of the program, or damaged.
    for (const char *foreign : {"0d1e-other-run Pat slot 3", "", "x Pat slot", "Pat slot 3 4 5"}) {
        QMimeData data;
        data.setData(ElementMimeType(), QByteArray(foreign));
        EXPECT_FALSE(ReadDragData(&data)) << foreign;
    }
    const std::unique_ptr<QMimeData> ours = MakeDragData({TElementKind::Pattern, false, 3});
    // The token is the first space-separated word of a real payload. Each bad payload keeps it and
    // breaks one later field: a slot past the last pattern slot, an unknown kind, another word in
    // place of "slot", or a slot that is not a number.
    const QByteArray token = ours->data(ElementMimeType()).split(' ').front();
    for (const QByteArray &bad : {token + " Pat slot 20", token + " Xyz slot 3",
                                  token + " Pat disk 3", token + " Pat slot three"}) {
        QMimeData data;
        data.setData(ElementMimeType(), bad);
        EXPECT_FALSE(ReadDragData(&data)) << bad.constData();
    }
}

TEST(DragData, OnlyTheSameKindAndAnotherSlotAreAccepted) {
    struct TCase {
        TElementKind Target;
        int Slot;
        TDragSource Source;
        bool Accepted;
    };
    // Kinds must match, and a slot cannot be dropped on itself. The last two rows differ only in
    // the target slot: slot 4 lies within the chord sequence slots, while slot 5 lies beyond the
    // last one.
    const TCase cases[] = {
        {TElementKind::Preset, 0, {TElementKind::Preset, true, -1}, true},
        {TElementKind::Preset, 3, {TElementKind::Preset, false, 5}, true},
        {TElementKind::Preset, 3, {TElementKind::Preset, false, 3}, false}, // itself
        {TElementKind::Pattern, 4, {TElementKind::Preset, true, -1}, false},
        {TElementKind::Rhythm, 4, {TElementKind::Pattern, false, 2}, false},
        {TElementKind::ChordSeq, 4, {TElementKind::ChordSeq, false, 0}, true},
        {TElementKind::ChordSeq, 5, {TElementKind::ChordSeq, false, 0}, false}, // no slot 6
    };
    for (const TCase &c : cases)
        EXPECT_EQ(AcceptsDrop(c.Target, c.Slot, c.Source), c.Accepted)
            << int(c.Target) << " slot " << c.Slot << " from " << int(c.Source.Kind) << "/"
            << c.Source.FromResource << "/" << c.Source.Slot;
}

// Marks the resource patterns so copies can be traced. Resource pattern i is named with i + 21 and
// has first step 30 + i; for example, i = 4 gives "Res pattern 25" with step 34.
class SlotDrop : public testing::Test {
protected:
    void SetUp() override {
        // The resource session's patterns and rhythms carry names and values of their own.
        for (int i = 0; i < PATTERN_NUM; ++i) {
            TPattern &p = Workspace.ResourceSession().Patterns[i];
            p.PatType = 3; // chromatic: steps up to 60
            p.Steps[0] = 30 + i;
            // Rebuilds the pattern's line from the changed values, so line and values agree before
            // any drop.
            p.BuildValString();
            p.Name = QStringLiteral("Res pattern %1").arg(i + 21);
        }
    }
    TSession &Device() { return Workspace.DeviceSession(); }

    TSettings Settings;
    TScriptedDialogs Dialogs;
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
};

TEST_F(SlotDrop, TickedEntriesFillTheSlotsFromTheTargetOnAndTheRestIsReported) {
    // Counts SessionReplaced over the whole test: one per drop, three in the end.
    QSignalSpy replaced(&Workspace, &TWorkspace::SessionReplaced);
    const QStringList before = LineTexts(Device());
    // Device slots 39 and 40 (18 and 19) take resource patterns 22 and 25; 31 finds no slot.
    const TDropResult result = DropOnSlot(Workspace, TElementKind::Pattern, 18,
                                          {TElementKind::Pattern, true, -1}, {1, 4, 10}, false);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(result.Copied, 2);
    EXPECT_EQ(result.LeftOut, 1);
    EXPECT_EQ(result.Status, "1 ticked Pattern not copied: no slot after 40.");
    EXPECT_EQ(Device().Patterns[18].Name, "Res pattern 22");
    EXPECT_EQ(Device().Patterns[18].Steps[0], 31);
    EXPECT_EQ(Device().Patterns[19].Name, "Res pattern 25");
    EXPECT_EQ(Device().Patterns[19].Steps[0], 34);
    EXPECT_EQ(Device().Patterns[17].Name, "Pattern 38") << "nothing above the target changes";
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0][0].value<TSessionRole>(), TSessionRole::Device);
    EXPECT_EQ(replaced[0][1].value<TContentChange>(), TContentChange::Dropped);

    // Two left out of three, dropped on the last slot; and a drop with nothing ticked.
    EXPECT_EQ(DropOnSlot(Workspace, TElementKind::Pattern, 19, {TElementKind::Pattern, true, -1},
                         {0, 1, 2}, false)
                  .Status,
              "2 ticked Patterns not copied: no slot after 40.");
    // With an empty tick list, the drop still counts as done and still emits SessionReplaced, but
    // copies nothing.
    const TDropResult none =
        DropOnSlot(Workspace, TElementKind::Preset, 0, {TElementKind::Preset, true, -1}, {}, false);
    EXPECT_TRUE(none.Done);
    EXPECT_EQ(none.Copied, 0);
    EXPECT_EQ(none.Status, "Nothing ticked in the Resource list: no Preset copied.");
    EXPECT_EQ(replaced.size(), 3) << "a drop with nothing ticked still refills the slots";
    EXPECT_EQ(LineTexts(Device()).mid(0, 80), before.mid(0, 80)) << "the presets are unchanged";
}

TEST_F(SlotDrop, SlotOnSlotSwapsOrCopies) {
    // Rhythm slot 0, shown as 21, gets a changed beat and a name with "//", so its values, line
    // and name can each be told apart after the swap.
    TRhythm &r21 = Device().Rhythms[0];
    r21.Beats[3] = 99;
    r21.BuildValString();
    r21.Name = QStringLiteral("Walk//slow");
    // mid(8) drops the line's first eight characters, such as "<Rhym21-", which name the slot; the
    // rest of the line must travel with the element.
    const QString line21 = r21.Line.Text.mid(8);
    const QString line25 = Device().Rhythms[4].Line.Text.mid(8);

    // With the last argument false, dropping slot 0 on slot 4 swaps the two rhythms whole.
    DropOnSlot(Workspace, TElementKind::Rhythm, 4, {TElementKind::Rhythm, false, 0}, {}, false);
    EXPECT_EQ(Device().Rhythms[4].Name, "Walk//slow");
    EXPECT_EQ(Device().Rhythms[4].Beats[3], 99);
    EXPECT_EQ(Device().Rhythms[4].Line.Text.mid(8), line21);
    EXPECT_EQ(Device().Rhythms[0].Name, "Rhythm 25");
    EXPECT_EQ(Device().Rhythms[0].Line.Text.mid(8), line25);

    // Copy: slot 21 (now holding the old 25) over 25; 21 keeps what it has.
    DropOnSlot(Workspace, TElementKind::Rhythm, 4, {TElementKind::Rhythm, false, 0}, {}, true);
    EXPECT_EQ(Device().Rhythms[4].Name, "Rhythm 25");
    EXPECT_EQ(Device().Rhythms[4].Line.Text.mid(8), line25);
    EXPECT_EQ(Device().Rhythms[0].Name, "Rhythm 25");

    // A pattern dragged onto a rhythm slot is refused, and nothing is done.
    const TDropResult refused = DropOnSlot(Workspace, TElementKind::Rhythm, 4,
                                           {TElementKind::Pattern, false, 0}, {}, false);
    EXPECT_FALSE(refused.Done);
}

// Elements carried from outside the Edit page land as ticked resource entries do: from the
// target on, the rest left out, one step that undo takes back whole.
TEST_F(SlotDrop, CarriedElementsLandAsTickedResourceEntriesInOneStep) {
    TCarriedElements carried;
    // Carries resource patterns 4, 7 and 9, named 25, 28 and 30.
    carried.Kind = TElementKind::Pattern;
    for (int i : {4, 7, 9})
        carried.Patterns.push_back(Workspace.ResourceSession().Patterns[i]);
    const std::unique_ptr<QMimeData> data = MakeCarriedDragData(carried);
    ASSERT_NE(CarriedElements(data.get()), nullptr);
    EXPECT_EQ(CarriedElements(data.get())->Count(), 3);
    EXPECT_FALSE(ReadDragData(data.get())) << "no slot or list drag";
    EXPECT_FALSE(data->hasText());
    QMimeData copy; // the same type, not carrying anything
    // The copy holds the same format and bytes, yet CarriedElements finds nothing in it, so the
    // elements are not read back from those bytes alone.
    copy.setData(data->formats().value(0), data->data(data->formats().value(0)));
    EXPECT_EQ(CarriedElements(&copy), nullptr);

    const QStringList before = AllTexts(Device());
    // Dropped at slot 18: pattern 25 lands there, 28 lands in slot 19 with first step 30 + 7 = 37,
    // and 30 finds no slot.
    const TDropResult result = DropCarried(Workspace, 18, *CarriedElements(data.get()));
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(result.Copied, 2);
    EXPECT_EQ(result.Status, "1 ticked Pattern not copied: no slot after 40.");
    EXPECT_EQ(Device().Patterns[18].Name, "Res pattern 25");
    EXPECT_EQ(Device().Patterns[19].Name, "Res pattern 28");
    EXPECT_EQ(Device().Patterns[19].Steps[0], 37);
    // The whole drop is one history entry, named after target slot 39, and one Undo returns every
    // line text to what it was.
    ASSERT_EQ(Workspace.History().count(), 1);
    EXPECT_EQ(Workspace.History().undoText(), "Drop into Pattern 39");
    Workspace.Undo();
    EXPECT_EQ(AllTexts(Device()), before);

    EXPECT_FALSE(DropCarried(Workspace, 20, carried).Done) << "no slot 41";
    // An empty carry is refused as well.
    EXPECT_FALSE(DropCarried(Workspace, 0, TCarriedElements{}).Done);
}

} // namespace
