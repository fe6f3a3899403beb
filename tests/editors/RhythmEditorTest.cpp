// The rhythm editor: velocity bars, value labels, the note-length edit, the gate and the tools.

#include "RhythmEditor.h"
#include "ClickLabel.h"
#include "EditorFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <initializer_list>

namespace {

class RhythmEditorTest : public EditorFixture<TRhythmEditor> {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // Each test starts with rhythm slot 6 shown and editing allowed.
        Show(TElementKind::Rhythm, Slot);
    }
    TRhythm &Rhythm(int slot = Slot) { return Workspace.DeviceSession().Rhythms[slot]; }
    // Beats by number (1..32), every other beat a rest, as the editor would find them.
    void SetBeats(std::initializer_list<std::pair<const int, int>> set, int slot = Slot) {
        // Value-initialised, so every beat not listed is 0, a rest.
        TBeats b{};
        for (const auto &[n, v] : set)
            b[n - 1] = v;
        Rhythm(slot).Beats = b;
        Rhythm(slot).BuildValString();
        // Only the shown slot is announced to the workspace; other slots just get their line
        // rebuilt, so filling them leaves the editor alone.
        if (slot == Slot) {
            Workspace.ElementEdited(TElementKind::Rhythm);
            Workspace.SetOrigPatRhy(false);
        }
    }
    TClickLabel *Vel(int beat) {
        // Velocity labels are named with two digits, so beat 1 is "lVel01".
        return Find<TClickLabel>(QStringLiteral("lVel%1").arg(beat, 2, 10, QLatin1Char('0')));
    }
    QLabel *Label(const char *name) { return Find<QLabel>(QLatin1String(name)); }
    QSlider *Gate() { return Find<QSlider>(QStringLiteral("sbRhyGate")); }
    void ControlClick(int beat) {
        Hold(Qt::ControlModifier);
        Click(Vel(beat));
        // Control is released at once, so the next plain click in a test is not taken as part of a
        // note edit.
        Hold(Qt::NoModifier);
    }

    static constexpr int Slot = 6; // rhythm 27
};

TEST_F(RhythmEditorTest, TiesStandAsHighAsTheirNoteAndLabelsReadTheValues) {
    // 128 marks a tie and 0 a rest; a tie's bar stands at the height of the note it continues, 64
    // here.
    SetBeats({{1, 64}, {2, 128}, {3, 128}, {4, 0}, {5, 7}});
    const int heights[] = {64, 64, 64, 0, 7};
    const char *labels[] = {"064", "Tie", "Tie", "Rst", "007"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Bar("pbBeat", i + 1)->Value(), heights[i]) << i;
        EXPECT_EQ(Vel(i + 1)->text(), QString::fromLatin1(labels[i])) << i;
    }
    // A note, a tie and a rest each get their own bar colour.
    EXPECT_EQ(Bar("pbBeat", 1)->Color(), QColor(62, 205, 20));
    EXPECT_EQ(Bar("pbBeat", 2)->Color(), QColor(149, 242, 121));
    EXPECT_EQ(Bar("pbBeat", 4)->Color(), QColor(192, 192, 192));
    EXPECT_EQ(Bar("pbBeat", 1)->Maximum(), 127);
    const int normalX = Vel(1)->x();

    // A tie at beat 1 continues the note at beat 32 (90), so its label reads "32>Tie" and moves to
    // x = 1 to fit the longer text.
    SetBeats({{1, 128}, {2, 128}, {32, 90}});
    EXPECT_EQ(Vel(1)->text(), "32>Tie");
    EXPECT_EQ(Vel(1)->x(), 1);
    EXPECT_EQ(Bar("pbBeat", 1)->Value(), 90);
    EXPECT_EQ(Bar("pbBeat", 2)->Value(), 90);
    SetBeats({{1, 50}});
    // Ordinary text puts the label back where it was.
    EXPECT_EQ(Vel(1)->x(), normalX);
    EXPECT_EQ(Label("stVelocity")->text(), "<- Velocity value - Rest = 0 and Tie = 128");
}

// A label click turns a note or a rest into a tie and a tie into a rest; it is not sent.
TEST_F(RhythmEditorTest, LabelClicksToggleTieAndRest) {
    ConnectLink();
    SetBeats({{1, 90}, {3, 64}});
    // A non-zero expand count, so the check below shows that a label click resets it.
    Workspace.SetRhyExpandTotal(2);
    Click(Vel(3));
    EXPECT_EQ(Rhythm().Beats[2], 128);
    EXPECT_EQ(Vel(3)->text(), "Tie");
    // The first value after the dash is beat 1, so the line reads 90, rest, tie, rest.
    EXPECT_TRUE(Rhythm().Line.Text.startsWith("<Rhym27-90,0,128,0,"))
        << qPrintable(Rhythm().Line.Text);
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Rhythm));
    EXPECT_EQ(Workspace.RhyExpandTotal(), 0);
    EXPECT_EQ(Workspace.DeviceSession().OrigRhythm.Beats[2], 128);
    // Clicks cycle the beat: a tie becomes a rest, and a rest becomes a tie again; a right click
    // is ignored.
    Click(Vel(3));
    EXPECT_EQ(Rhythm().Beats[2], 0);
    Click(Vel(3));
    EXPECT_EQ(Rhythm().Beats[2], 128);
    Click(Vel(3), Qt::RightButton);
    EXPECT_EQ(Rhythm().Beats[2], 128);
    EXPECT_TRUE(Port->Written.isEmpty());

    // Once locked, a label click leaves the tie as it is.
    Lock();
    Click(Vel(3));
    EXPECT_EQ(Rhythm().Beats[2], 128);
}

TEST_F(RhythmEditorTest, ControlClicksDrawANoteWithItsPrompts) {
    SetBeats({{1, 90}, {5, 0}, {6, 64}, {7, 64}, {8, 64}});
    QLabel *info = Label("lNoteInfo");
    EXPECT_TRUE(info->isHidden());
    // A Control click on a rest chosen as the start makes it a note of 120 and shows the prompt
    // for the end.
    ControlClick(5);
    EXPECT_EQ(Rhythm().Beats[4], 120) << "a rest at the start becomes a note";
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(info->text(), "Click on number above for note length (must be to the right of 5 )");
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Rhythm));
    Workspace.SetSendPending(TElementKind::Rhythm, false);
    // A plain click while a note is being drawn does nothing.
    Click(Vel(12));
    EXPECT_EQ(Rhythm().Beats[11], 0);
    ControlClick(8);
    EXPECT_EQ(info->text(), "Click for gate length (must be between 5 and 8 )");
    // Choosing the end changes no beat, so the marker cleared above stays clear.
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Rhythm));
    ControlClick(6);
    EXPECT_TRUE(info->isHidden());
    // The gate at beat 6 gives a note at 5, a tie at 6 and rests at 7 and 8, overwriting the old
    // 64s.
    const int expected[] = {120, 128, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Rhythm().Beats[4 + i], expected[i]) << 5 + i;
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Rhythm));
    EXPECT_EQ(Workspace.DeviceSession().OrigRhythm.Beats[5], 128);
    EXPECT_EQ(Editor->NoteEdit().State(), TNoteEdit::TState::Idle);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    // The next plain click toggles again.
    Click(Vel(7));
    EXPECT_EQ(Rhythm().Beats[6], 128);
}

TEST_F(RhythmEditorTest, AWrongEndOrGateAbandonsWithItsMessageAndNeverToggles) {
    SetBeats({{3, 40}, {5, 64}});
    // Start at 5, then end at 3: the end lies left of the start, so the edit is abandoned with one
    // message.
    ControlClick(5);
    ControlClick(3);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0], "You cannot have a note with negative length\nand a length of 1 "
                                   "cannot be gated. \n   You will have to start again.");
    EXPECT_TRUE(Label("lNoteInfo")->isHidden());
    // The press that abandoned the edit did not also toggle beat 3; nothing changed.
    EXPECT_EQ(Rhythm().Beats[2], 40);
    EXPECT_EQ(Rhythm().Beats[4], 64);
    EXPECT_TRUE(Editor->NoteEdit().Idle());

    ControlClick(5);
    // Start at 5, end at 9, then gate at 12, which lies outside 5 to 9, so the edit is abandoned
    // with the second message and no beat changes.
    ControlClick(9);
    ControlClick(12);
    ASSERT_EQ(Dialogs.Messages.size(), 2);
    EXPECT_EQ(Dialogs.Messages[1], "The gate needs to be between the start and end of the note.\n"
                                   "      You will have to start again.");
    EXPECT_EQ(Rhythm().Beats[11], 0);
    EXPECT_EQ(Rhythm().Beats[5], 0);
}

// A note edit begun on one rhythm never writes into another.
TEST_F(RhythmEditorTest, TheNoteEditEndsWhenAnotherRhythmIsShownOrEditingIsLocked) {
    SetBeats({{2, 64}});
    ControlClick(2);
    ASSERT_EQ(Editor->NoteEdit().State(), TNoteEdit::TState::StartChosen);
    // Fills slot 9 without announcing it; showing it below is what must end the edit.
    SetBeats({{1, 50}}, 9);
    Show(TElementKind::Rhythm, 9);
    EXPECT_TRUE(Editor->NoteEdit().Idle());
    EXPECT_TRUE(Label("lNoteInfo")->isHidden());
    // Had the edit survived, these would end a note from beat 2 to 8 in rhythm 9; here 8 starts
    // a new edit and 5 is refused as lying left of it.
    ControlClick(8);
    ControlClick(5);
    EXPECT_EQ(Dialogs.Messages.size(), 1);
    for (int n = 2; n <= 7; ++n)
        EXPECT_EQ(Rhythm(9).Beats[n - 1], 0) << n;
    EXPECT_EQ(Rhythm(9).Beats[7], 120);
    EXPECT_EQ(Rhythm().Beats[1], 64);

    // A new edit is started so that locking can be shown to end it too.
    ControlClick(10);
    ASSERT_EQ(Editor->NoteEdit().State(), TNoteEdit::TState::StartChosen);
    Lock();
    EXPECT_TRUE(Editor->NoteEdit().Idle());
    EXPECT_TRUE(Label("lNoteInfo")->isHidden());
}

TEST_F(RhythmEditorTest, PaintingIsOffDuringANoteEdit) {
    ASSERT_TRUE(Settings.SetBox(TSetting::Randomise, true));
    SetBeats({{1, 64}});
    Hold(Qt::ShiftModifier);
    // With Shift and the setting on, a move at the top row paints beat 4 at the velocity maximum,
    // 127.
    MoveOver(Bar("pbBeat", 4), {6, 0});
    EXPECT_EQ(Rhythm().Beats[3], 127);
    // This starts a note edit, during which the Shift move over beat 5 paints nothing.
    ControlClick(1);
    Hold(Qt::ShiftModifier);
    MoveOver(Bar("pbBeat", 5), {6, 0});
    EXPECT_EQ(Rhythm().Beats[4], 0);
}

TEST_F(RhythmEditorTest, VelocityBarsStoreTheirPositionAndJumpByTen) {
    SetBeats({{1, 64}, {2, 128}});
    // A left click adds one: 64 becomes 65.
    Click(Bar("pbBeat", 1));
    EXPECT_EQ(Rhythm().Beats[0], 65);
    // The tie's bar stands at 65, the note it continues, so a click makes it a note of 66.
    Click(Bar("pbBeat", 2));
    EXPECT_EQ(Rhythm().Beats[1], 66) << "a tie's bar stands at its note; a click makes it a note";
    Hold(Qt::ControlModifier);
    // Control moves by 10: a right click takes 65 to 55, and a wheel notch takes rest 0 to 10.
    Click(Bar("pbBeat", 1), Qt::RightButton);
    EXPECT_EQ(Rhythm().Beats[0], 55);
    Wheel(Bar("pbBeat", 3), 120);
    EXPECT_EQ(Rhythm().Beats[2], 10);
    Hold(Qt::NoModifier);
    for (int i = 0; i < 20; ++i)
        Click(Bar("pbBeat", 3));
    // Twenty plain clicks from 10 give 30.
    EXPECT_EQ(Rhythm().Beats[2], 30);
    for (int i = 0; i < 4; ++i)
        Wheel(Bar("pbBeat", 3), -1200);
    EXPECT_EQ(Rhythm().Beats[2], 0) << "a bar makes a rest, never a tie";
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Rhythm));
}

// The gate sends what changed under the Out number, and counts it as sent only when the
// device took it.
TEST_F(RhythmEditorTest, TheGateSendsOnlyChangesTheDeviceTook) {
    ConnectLink();
    DeviceTakesEverything();
    ASSERT_TRUE(Settings.SetBox(TSetting::Extras, true));
    // The gate slider starts at 3 and runs from 1 to 32.
    EXPECT_EQ(Gate()->value(), 3);
    EXPECT_EQ(Gate()->minimum(), 1);
    EXPECT_EQ(Gate()->maximum(), 32);
    SetBeats({{1, 90}, {9, 70}, {17, 60}, {25, 50}});
    Workspace.SetOutNumber(TElementKind::Rhythm, 31);
    Workspace.SetSendPending(TElementKind::Rhythm, true);
    // Each note is followed by seven beats; gate 16 gives 16 × 7 / 32 = 3.5, which rounds to 4
    // ties (beats 2 to 5), and beat 6 stays a rest.
    Gate()->setValue(16);
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(Rhythm().Beats[n - 1], 128) << n;
    EXPECT_EQ(Rhythm().Beats[5], 0);
    ASSERT_EQ(Sent("<Rhym").size(), 1);
    // The sent line uses Out number 31, while the stored line below keeps 27.
    EXPECT_TRUE(Sent("<Rhym")[0].startsWith("<Rhym31-90,128,128,128,128,0,0,0,70,"));
    EXPECT_TRUE(Rhythm().Line.Text.startsWith("<Rhym27-"));
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Rhythm));
    // After the device took the send, the gate's base is the beats now stored.
    EXPECT_EQ(Editor->GateBaseBeats(), Rhythm().Beats);
    EXPECT_EQ(Workspace.DeviceSession().OrigRhythm.Beats[1], 128);

    // A move that changes no beat sends nothing: 17 gives round(3.72) = 4 ties as well.
    Gate()->setValue(17);
    EXPECT_EQ(Sent("<Rhym").size(), 1);

    // Refused: the marker stays and the beats do not count as sent.
    DeviceRefusesEverything();
    // Gate 32 gives all seven beats after each note as ties, but every try is refused, so the base
    // keeps the earlier beats.
    Gate()->setValue(32);
    EXPECT_EQ(Rhythm().Beats[7], 128);
    EXPECT_EQ(Sent("<Rhym").size(), 1 + MAXSENDERR);
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Rhythm));
    // Because the base still differs from the stored beats, the next gate move is compared against
    // the old base and sends again.
    EXPECT_NE(Editor->GateBaseBeats(), Rhythm().Beats);
    // So the next move, which gives the same beats (round(6.78) = 7 ties), sends them again.
    DeviceTakesEverything();
    const TBeats refused = Rhythm().Beats;
    Gate()->setValue(31);
    EXPECT_EQ(Rhythm().Beats, refused);
    EXPECT_EQ(Sent("<Rhym").size(), 2 + MAXSENDERR);
    EXPECT_EQ(Editor->GateBaseBeats(), Rhythm().Beats);
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Rhythm));
    Gate()->setValue(30);
    EXPECT_EQ(Sent("<Rhym").size(), 2 + MAXSENDERR);
}

TEST_F(RhythmEditorTest, TheGateWithoutAConnectionMarksTheRhythmUnsent) {
    SetBeats({{1, 90}, {9, 70}});
    // Without a connection the gate still writes the beats and marks the rhythm unsent, but writes
    // nothing to the port.
    Gate()->setValue(32);
    EXPECT_EQ(Rhythm().Beats[7], 128);
    EXPECT_TRUE(Port->Written.isEmpty());
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Rhythm));
    EXPECT_NE(Editor->GateBaseBeats(), Rhythm().Beats) << "nothing counts as sent";
}

TEST_F(RhythmEditorTest, TheWheelMovesTheGateByOnePerNotch) {
    SetBeats({{1, 90}});
    // A notch down (negative delta) raises the slider by one: 3 becomes 4, and 240 up takes it
    // back two, to 2.
    Wheel(Gate(), -120);
    EXPECT_EQ(Gate()->value(), 4);
    Wheel(Gate(), 240);
    EXPECT_EQ(Gate()->value(), 2);
    // A half notch of 60 does nothing alone; the second 60 completes a notch and moves it to 1.
    Wheel(Gate(), 60);
    EXPECT_EQ(Gate()->value(), 2);
    Wheel(Gate(), 60);
    EXPECT_EQ(Gate()->value(), 1);
    // At the minimum, further notches up leave it at 1.
    Wheel(Gate(), 1200);
    EXPECT_EQ(Gate()->value(), 1);
    EXPECT_EQ(Rhythm().Beats[1], 128); // gate 1 over 31 beats: round(0.97) = 1 tie
    EXPECT_EQ(Rhythm().Beats[2], 0);
}

// Building the editor set its gate slider without running the gate; the gate measures its
// first move against the rhythm shown.
TEST_F(RhythmEditorTest, NothingRunsUntilTheUserMovesTheGate) {
    // The rhythm still holds its freshly built line and is not marked unsent.
    EXPECT_EQ(Rhythm().Line.Text, TRhythm(Slot).Line.Text);
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Rhythm));
    EXPECT_EQ(Editor->GateBaseBeats(), Rhythm().Beats);
}

TEST_F(RhythmEditorTest, MovesAreRefusedAsAWholeAndOthersSend) {
    ConnectLink();
    DeviceTakesEverything();
    SetBeats({{1, 120}, {2, 128}, {3, 30}});
    Hold(Qt::ControlModifier);
    // Control moves by 10, and 120 + 10 would pass 127, so the whole move is refused with "Max
    // value".
    Editor->udRhyIncDecClick(true);
    EXPECT_EQ(Label("lRhyMaxVal")->text(), "Max value");
    EXPECT_FALSE(Label("lRhyMaxVal")->isHidden());
    EXPECT_EQ(Rhythm().Beats[0], 120);
    EXPECT_TRUE(Port->Written.isEmpty());
    SetBeats({{1, 100}, {2, 128}, {3, 30}});
    // From 100 the move succeeds: 100 becomes 110 and 30 becomes 40, while the tie stays 128.
    Editor->udRhyIncDecClick(true);
    EXPECT_TRUE(Label("lRhyMaxVal")->isHidden());
    EXPECT_EQ(Rhythm().Beats[0], 110);
    EXPECT_EQ(Rhythm().Beats[1], 128);
    EXPECT_EQ(Rhythm().Beats[2], 40);
    Hold(Qt::NoModifier);
    // A plain move takes one off: 40 becomes 39 (and 110 becomes 109).
    Editor->udRhyIncDecClick(false);
    EXPECT_EQ(Rhythm().Beats[2], 39);
    // Roll moves beat 1's 109 to the last beat, and reverse then brings it back to the front.
    Editor->udRhyRollClick(true);
    EXPECT_EQ(Rhythm().Beats[31], 109);
    Editor->bRhyRetro();
    EXPECT_EQ(Rhythm().Beats[0], 109);
    EXPECT_EQ(Sent("<Rhym").size(), 4);
    EXPECT_EQ(Workspace.DeviceSession().OrigRhythm.Beats[0], 109);
}

TEST_F(RhythmEditorTest, ShiftExpandsTheNotesAroundTheCopy) {
    ConnectLink();
    DeviceTakesEverything();
    SetBeats({{1, 40}, {2, 128}, {3, 100}});
    Hold(Qt::ShiftModifier);
    // Two Shift clicks push the notes apart by one each: 40 to 38 and 100 to 102.
    Editor->udRhyIncDecClick(true);
    Editor->udRhyIncDecClick(true);
    EXPECT_EQ(Rhythm().Beats[0], 38);
    EXPECT_EQ(Rhythm().Beats[2], 102);
    EXPECT_EQ(Workspace.RhyExpandTotal(), 2);
    // One contract click goes back one, to 39, working from the copy.
    Editor->udRhyIncDecClick(false);
    EXPECT_EQ(Rhythm().Beats[0], 39);
    EXPECT_EQ(Sent("<Rhym").size(), 3);
}

// Beats outside 0..128 (read with range checking off) are shown; the tools that read notes,
// rests and ties refuse them.
TEST_F(RhythmEditorTest, BeatsOutsideTheRangeAreShownAndRefused) {
    ConnectLink();
    DeviceTakesEverything();
    SetBeats({{1, 90}, {4, 300}});
    EXPECT_EQ(Vel(4)->text(), "300");
    // Beat 300 is shown as its number, and its bar is drawn at the maximum, 127.
    EXPECT_EQ(Bar("pbBeat", 4)->Value(), 127);
    const QString line = Rhythm().Line.Text;
    // The gate, a Control move and a Shift move all read notes, rests and ties, so each refuses
    // beat 300 and the line is left as it was.
    Gate()->setValue(20);
    Editor->udRhyIncDecClick(true);
    Hold(Qt::ShiftModifier);
    Editor->udRhyIncDecClick(true);
    EXPECT_EQ(Rhythm().Line.Text, line);
    EXPECT_TRUE(Port->Written.isEmpty());
    EXPECT_TRUE(Workspace.Info().contains("outside 0 to 128")) << qPrintable(Workspace.Info());
    Hold(Qt::NoModifier);
    // A label click makes 300 a tie, 128, bringing the beat back into range.
    Click(Vel(4)); // a label repairs the beat
    EXPECT_EQ(Rhythm().Beats[3], 128);
}

} // namespace
