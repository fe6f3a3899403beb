// The pattern editor: its bars, labels and tools on the working session's pattern.

#include "PatternEditor.h"
#include "ClickLabel.h"
#include "EditorFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class PatternEditorTest : public EditorFixture<TPatternEditor> {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Show(TElementKind::Pattern, Slot);
    }
    // Returns a reference into the device session, so the tests read and change the same pattern
    // the editor shows, not a copy.
    TPattern &Pattern() { return Workspace.DeviceSession().Patterns[Slot]; }
    // Sets the pattern's type and first steps (the rest repeat the last) as an editor would
    // find them, with a fresh edit copy.
    void SetPattern(int type, std::initializer_list<int> steps) {
        TPattern &p = Pattern();
        p.PatType = type;
        int i = 0;
        for (int s : steps)
            p.Steps[i++] = s;
        // Pads from the last given step, so {4, 0, 20} leaves every step from the fourth on at 20.
        for (; i < NUM_OF_STEPS; ++i)
            p.Steps[i] = p.Steps[i - 1];
        // ElementEdited makes the editor show the new values, and SetOrigPatRhy(true) then takes
        // the edit copy from them; the rhythm tests pass false for the same pair.
        Workspace.ElementEdited(TElementKind::Pattern);
        Workspace.SetOrigPatRhy(true);
    }
    QPushButton *Button(const char *name) { return Find<QPushButton>(QLatin1String(name)); }
    QLabel *Label(const QString &name) { return Find<QLabel>(name); }
    QString PitchText(int step) {
        // Labels are named with a two-digit, zero-padded number, so step 1 reads "lPitch01".
        return Label(QStringLiteral("lPitch%1").arg(step, 2, 10, QLatin1Char('0')))->text();
    }
    QColor TextColour(QWidget *w) { return w->palette().color(QPalette::WindowText); }

    static constexpr int Slot = 2; // pattern 23
};

TEST_F(PatternEditorTest, ShowsNamesColoursAndRangeOfTheType) {
    // Type 1 with steps 4, 0, 20: the first two are read as pitch names and the third stands at
    // the type's maximum.
    SetPattern(1, {4, 0, 20});
    EXPECT_EQ(PitchText(1), "E1");
    EXPECT_EQ(Label("l7Pitch01")->text(), "C1");
    EXPECT_FALSE(Label("l7Pitch01")->isHidden());
    EXPECT_FALSE(Label("stPatNote4")->isHidden());
    EXPECT_EQ(Label("stPatNote3")->text(), "<- If C Major triad was the current chord");
    // The bar maximum is 20 per type number here: 20 for type 1, 40 for type 2 and 60 for type 3.
    EXPECT_EQ(Bar("pbStep", 3)->Maximum(), 20);
    EXPECT_EQ(Bar("pbStep", 3)->Value(), 20);
    // The step bars and the active type label share one colour per type, and the inactive type
    // labels turn white.
    EXPECT_EQ(Bar("pbStep", 1)->Color(), QColor(0, 0, 128));
    EXPECT_EQ(TextColour(Label("stPatternChord")), QColor(0, 0, 128));
    EXPECT_EQ(TextColour(Label("stPatternScale")), QColor(255, 255, 255));
    EXPECT_EQ(TextColour(Find<QWidget>("lPatNoteNum")), QColor(0, 0, 128));

    // With type 2 the extra row of pitch names and the fourth note label are hidden, and the hint
    // text turns red.
    SetPattern(2, {9});
    EXPECT_EQ(PitchText(1), "E1");
    EXPECT_TRUE(Label("l7Pitch01")->isHidden());
    EXPECT_TRUE(Label("stPatNote4")->isHidden());
    EXPECT_EQ(Label("stPatNote3")->text(), "<- If it was a C Major Scale");
    EXPECT_EQ(TextColour(Label("stPatNote3")), QColor(255, 0, 0));
    EXPECT_EQ(Bar("pbStep", 1)->Maximum(), 40);

    SetPattern(3, {13});
    EXPECT_EQ(PitchText(16), "C#1");
    EXPECT_EQ(Bar("pbStep", 16)->Color(), QColor(0, 128, 0));
    EXPECT_EQ(TextColour(Label("stPatternChromatic")), QColor(0, 128, 0));
    EXPECT_EQ(TextColour(Label("stPatternChord")), QColor(255, 255, 255));
}

// A bar edit goes into the working pattern at once, is not sent, and marks it unsent; the edit
// copy follows.
TEST_F(PatternEditorTest, ClicksMoveABarByOneAndControlJumps) {
    ConnectLink();
    SetPattern(1, {5});
    // A non-zero expand count is set first, so the check below shows that a single bar click
    // resets it to 0.
    Workspace.SetPatExpandTotal(3);
    Click(Bar("pbStep", 2));
    EXPECT_EQ(Pattern().Steps[1], 6);
    // The number after the dash follows the bar maximum, 20 for type 1, and the steps come after
    // it: 5, then the clicked 6, then the padded 5.
    EXPECT_TRUE(Pattern().Line.Text.startsWith("<Patt23-20,5,6,5,"))
        << qPrintable(Pattern().Line.Text);
    EXPECT_EQ(Bar("pbStep", 2)->Value(), 6);
    EXPECT_EQ(PitchText(2), "C2");
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Pattern));
    // A bar edit only marks the pattern unsent; nothing is written to the port even with the link
    // connected.
    EXPECT_TRUE(Port->Written.isEmpty());
    EXPECT_EQ(Workspace.DeviceSession().OrigPattern.Steps[1], 6);
    EXPECT_EQ(Workspace.PatExpandTotal(), 0);

    Click(Bar("pbStep", 2), Qt::RightButton);
    Click(Bar("pbStep", 2), Qt::RightButton);
    // Two right clicks take 6 back down by one each: 6 to 5 to 4.
    EXPECT_EQ(Pattern().Steps[1], 4);
    Hold(Qt::ControlModifier);
    Click(Bar("pbStep", 2));
    // Control makes a click jump by 4 for type 1, so 4 becomes 8, and two Control right clicks
    // take it back to 0.
    EXPECT_EQ(Pattern().Steps[1], 8); // 4 x type 1
    Click(Bar("pbStep", 2), Qt::RightButton);
    Click(Bar("pbStep", 2), Qt::RightButton);
    EXPECT_EQ(Pattern().Steps[1], 0);
    Hold(Qt::NoModifier);
    for (int i = 0; i < 25; ++i)
        Click(Bar("pbStep", 3));
    // 25 clicks from 5 would reach 30, but the value stops at the type-1 maximum of 20.
    EXPECT_EQ(Pattern().Steps[2], 20);
    EXPECT_TRUE(Port->Written.isEmpty());
}

TEST_F(PatternEditorTest, WheelStepsByTheDivisorAndKeepsTheRemainder) {
    SetPattern(3, {30});
    ASSERT_EQ(Settings.MouseWheelDivisor(), 120);
    // One notch of 120 against a divisor of 120 is one step: 30 becomes 31.
    Wheel(Bar("pbStep", 1), 120);
    EXPECT_EQ(Pattern().Steps[0], 31);
    Hold(Qt::ControlModifier);
    Wheel(Bar("pbStep", 1), 120);
    // Control makes the notch worth 12 for type 3, so 31 becomes 43, and the notch down below
    // takes it back to 31.
    EXPECT_EQ(Pattern().Steps[0], 43); // 4 x type 3
    Wheel(Bar("pbStep", 1), -120);
    EXPECT_EQ(Pattern().Steps[0], 31);
    Hold(Qt::NoModifier);
    // A trackpad's small steps add up.
    for (int i = 0; i < 5; ++i)
        Wheel(Bar("pbStep", 1), 30);
    // Five deltas of 30 add up to 150, which is one step of 120; the step count moves 31 to 32.
    EXPECT_EQ(Pattern().Steps[0], 32);
    ASSERT_TRUE(Settings.SetMouseWheelText(QStringLiteral("40")));
    // With the divisor at 40, a notch of -120 counts as three steps down: 32 becomes 29.
    Wheel(Bar("pbStep", 1), -120);
    EXPECT_EQ(Pattern().Steps[0], 29);
}

TEST_F(PatternEditorTest, ADivisorOfZeroLeavesTheWheelWithoutEffect) {
    SetPattern(1, {5});
    ASSERT_TRUE(Settings.SetMouseWheelText(QStringLiteral("0")));
    ASSERT_EQ(Settings.MouseWheelDivisor(), 0);
    // Neither small, large nor negative deltas move the step once the divisor is 0.
    for (int delta : {120, -120, 1, 100000})
        Wheel(Bar("pbStep", 1), delta);
    EXPECT_EQ(Pattern().Steps[0], 5);
    // Since nothing changed, the pattern is not marked unsent.
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Pattern));
}

// With Shift held and "Enable SHIFT + drag (paint) values" on, moving over the bars draws the
// contour: the top is the maximum, the bottom 0.
TEST_F(PatternEditorTest, ShiftPaintingDrawsAcrossSeveralBars) {
    SetPattern(1, {5});
    Hold(Qt::ShiftModifier);
    MoveOver(Bar("pbStep", 1), {8, 0});
    // The Shift move is ignored until TSetting::Randomise is switched on.
    EXPECT_EQ(Pattern().Steps[0], 5) << "painting is off without the setting";
    ASSERT_TRUE(Settings.SetBox(TSetting::Randomise, true));
    const int height = Bar("pbStep", 1)->height();
    // The painted value comes from the pointer's height in the bar, so the test relies on the bar
    // having its fixed height.
    ASSERT_EQ(height, TBarEditor::BAR_HEIGHT);
    MoveOver(Bar("pbStep", 1), {8, 0});
    // The top row gives the maximum, 20; half the height gives 10; the last row gives 0.
    MoveOver(Bar("pbStep", 2), {8, height / 2});
    MoveOver(Bar("pbStep", 3), {8, height - 1});
    EXPECT_EQ(Pattern().Steps[0], 20);
    EXPECT_EQ(Pattern().Steps[1], 10);
    EXPECT_EQ(Pattern().Steps[2], 0);
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Pattern));
    // With a button held the pressed bar sees the moves; the bar under the pointer is painted.
    QWidget *pressed = Bar("pbStep", 4);
    QWidget *under = Bar("pbStep", 5);
    // Converts a point over bar 5 into bar 4's coordinates, so bar 4 receives the move as a
    // pressed bar would while the pointer lies over bar 5.
    const QPoint atFive = pressed->mapFromGlobal(under->mapToGlobal(QPoint(8, 0)));
    MoveOver(pressed, atFive, Qt::LeftButton);
    EXPECT_EQ(Pattern().Steps[4], 20);
    // Bar 4, the bar that received the event, keeps its 5.
    EXPECT_EQ(Pattern().Steps[3], 5);

    Hold(Qt::NoModifier);
    MoveOver(Bar("pbStep", 6), {8, 0});
    // Once Shift is released, a move over a bar leaves it unchanged even with the setting on.
    EXPECT_EQ(Pattern().Steps[5], 5);
}

TEST_F(PatternEditorTest, NothingChangesWhileEditingIsLocked) {
    ConnectLink();
    DeviceTakesEverything();
    ASSERT_TRUE(Settings.SetBox(TSetting::Randomise, true));
    ASSERT_TRUE(Settings.SetBox(TSetting::Extras, true));
    SetPattern(1, {5});
    const QString line = Pattern().Line.Text;
    // Both the workspace and the editor are locked, so every input below goes to a locked editor.
    Lock();
    Click(Bar("pbStep", 1));
    Click(Bar("pbStep", 1), Qt::RightButton);
    Wheel(Bar("pbStep", 1), 240);
    Hold(Qt::ShiftModifier);
    MoveOver(Bar("pbStep", 1), {8, 0});
    Hold(Qt::NoModifier);
    // The tool slots are called directly because the buttons are hidden while editing is locked.
    Editor->stPatternClick(3);
    Editor->udPatIncDecClick(true);
    Editor->udPatRollClick(true);
    Editor->bPatInvertClick();
    Editor->bPatRetrogradeClick();
    // The line text covers every step and the header, so one comparison shows that no input
    // changed any value.
    EXPECT_EQ(Pattern().Line.Text, line);
    EXPECT_EQ(Pattern().PatType, 1);
    EXPECT_TRUE(Port->Written.isEmpty());
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Pattern));
    // The tools are hidden as well.
    EXPECT_TRUE(Button("bPatInc")->isHidden());
}

// While a resource pattern is shown, the bars show it and edits go nowhere.
TEST_F(PatternEditorTest, AResourcePatternIsShownReadOnly) {
    TSession &resource = Workspace.ResourceSession();
    // The resource pattern gets type 2 and steps of 9, which differ from the device pattern, so
    // the shown values can only come from the resource session.
    resource.Patterns[2].PatType = 2;
    resource.Patterns[2].Steps.fill(9);
    Workspace.SetResourceLoaded(true);
    Lock();
    Workspace.SetShownSession(TSessionRole::Resource);
    // Passes the resource session, not the device session, so the bars read from it.
    Editor->ShowElement(2, resource);
    EXPECT_EQ(PitchText(1), "E1");
    EXPECT_EQ(Bar("pbStep", 1)->Maximum(), 40);
    // A click on the shown bar changes neither the resource pattern nor the device pattern in the
    // same slot.
    Click(Bar("pbStep", 1));
    EXPECT_EQ(resource.Patterns[2].Steps[0], 9);
    // The device pattern still holds what a freshly built TPattern for this slot holds.
    EXPECT_EQ(Pattern().Steps[0], TPattern(Slot).Steps[0]);
}

TEST_F(PatternEditorTest, ToolsShowOnlyWithTheSettingAndWhileEditing) {
    const char *tools[] = {"bPatInc",    "bPatDec",        "bPatRollLeft", "bPatRollRight",
                           "bPatInvert", "bPatRetrograde", "stPatRoll",    "stPatIncDec"};
    // Without TSetting::Extras every tool is hidden, even while editing is allowed.
    for (const char *t : tools)
        EXPECT_TRUE(Find<QWidget>(QLatin1String(t))->isHidden()) << t;
    ASSERT_TRUE(Settings.SetBox(TSetting::Extras, true));
    for (const char *t : tools)
        EXPECT_FALSE(Find<QWidget>(QLatin1String(t))->isHidden()) << t;
    // Only the editor is locked here, not the workspace, and that alone hides the tools again.
    Editor->AllowEditing(false);
    for (const char *t : tools)
        EXPECT_TRUE(Find<QWidget>(QLatin1String(t))->isHidden()) << t;
    EXPECT_EQ(Button("bPatInc")->text(), "^");
    EXPECT_EQ(Button("bPatDec")->text(), "v");
    EXPECT_EQ(Button("bPatRetrograde")->text(), "Reverse");
    EXPECT_EQ(Label("stPatIncDec")->text(), "Inc\n\n   \nDec");
    EXPECT_EQ(Label("lPatMaxVal")->text(), "Max val.");
    EXPECT_TRUE(Label("lPatMaxVal")->isHidden());
}

// A tool sends the pattern to the buffer at once, under the Out number; the session keeps its
// own header, and the marker is cleared once the device took it.
TEST_F(PatternEditorTest, AToolSendsUnderTheOutNumber) {
    ConnectLink();
    DeviceTakesEverything();
    ASSERT_TRUE(Settings.SetBox(TSetting::Extras, true));
    SetPattern(1, {1, 2, 3});
    Workspace.SetOutNumber(TElementKind::Pattern, 25);
    // The marker is set beforehand, so clearing it below can only come from the device taking the
    // tool's send.
    Workspace.SetSendPending(TElementKind::Pattern, true);
    // Inc adds one to every step: 1, 2, 3, 3 becomes 2, 3, 4, 4.
    Button("bPatInc")->click();
    EXPECT_EQ(Pattern().Steps[0], 2);
    ASSERT_EQ(Sent("<Patt").size(), 1);
    // The sent line carries Out number 25 in place of the pattern's own number 23.
    EXPECT_TRUE(Sent("<Patt")[0].startsWith("<Patt25-20,2,3,4,4,")) << Sent("<Patt")[0].constData();
    // The stored line keeps the session's header, 23.
    EXPECT_TRUE(Pattern().Line.Text.startsWith("<Patt23-20,2,3,4,4,"));
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Pattern));

    Workspace.SetOutNumber(TElementKind::Pattern, 33);
    // Roll left drops the first step and moves the others down: 2, 3, 4, 4 becomes 3, 4, 4.
    Button("bPatRollLeft")->click();
    EXPECT_TRUE(Sent("<Patt").last().startsWith("<Patt33-20,3,4,4,"))
        << Sent("<Patt").last().constData();
    EXPECT_TRUE(Pattern().Line.Text.startsWith("<Patt23-20,3,4,4,"));
}

TEST_F(PatternEditorTest, AToolTheDeviceDidNotTakeLeavesTheMarker) {
    ConnectLink();
    DeviceRefusesEverything();
    SetPattern(1, {1});
    Editor->bPatRetrogradeClick();
    // Each refusal is followed by another try, up to MAXSENDERR lines in all, and then the marker
    // stays set.
    EXPECT_EQ(Sent("<Patt").size(), MAXSENDERR);
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Pattern));
}

TEST_F(PatternEditorTest, ARefusedMoveChangesNothingAndSaysWhy) {
    ConnectLink();
    DeviceTakesEverything();
    SetPattern(1, {0, 3, 6, 20});
    const QString line = Pattern().Line.Text;
    Hold(Qt::ControlModifier);
    // With Control the move is larger, and the step already at the type-1 maximum of 20 cannot
    // rise, so the whole move is refused and the label reads "Max value".
    Editor->udPatIncDecClick(true);
    EXPECT_EQ(Label("lPatMaxVal")->text(), "Max value");
    EXPECT_FALSE(Label("lPatMaxVal")->isHidden());
    Editor->udPatIncDecClick(false);
    EXPECT_EQ(Label("lPatMaxVal")->text(), "Min value");
    // Neither refused move changed a step or wrote to the port.
    EXPECT_EQ(Pattern().Line.Text, line);
    EXPECT_TRUE(Port->Written.isEmpty());
    // The next move hides the label again.
    SetPattern(1, {3});
    // With every step at 3, the Control move succeeds (3 becomes 6) and hides the label again.
    Editor->udPatIncDecClick(true);
    EXPECT_TRUE(Label("lPatMaxVal")->isHidden());
    EXPECT_EQ(Pattern().Steps[0], 6);
}

TEST_F(PatternEditorTest, TypeLabelsRescaleSendAndTellTheRandomiser) {
    ConnectLink();
    DeviceTakesEverything();
    SetPattern(1, {1, 2, 20});
    QSignalSpy typeChanged(&Workspace, &TWorkspace::PatternTypeChanged);
    // Changing from type 1 to type 3 multiplies each step by 3: 1, 2, 20 becomes 3, 6, 60, and the
    // line's header value becomes 60.
    Click(Find<TClickLabel>("stPatternChromatic"));
    EXPECT_EQ(Pattern().PatType, 3);
    EXPECT_EQ(Pattern().Steps[0], 3);
    EXPECT_EQ(Pattern().Steps[1], 6);
    EXPECT_EQ(Pattern().Steps[2], 60);
    ASSERT_EQ(typeChanged.size(), 1);
    // The signal carries the old type first and the new type second.
    EXPECT_EQ(typeChanged[0][0].toInt(), 1);
    EXPECT_EQ(typeChanged[0][1].toInt(), 3);
    ASSERT_EQ(Sent("<Patt").size(), 1);
    EXPECT_TRUE(Sent("<Patt")[0].startsWith("<Patt23-60,3,6,60,"));
    EXPECT_EQ(Workspace.DeviceSession().OrigPattern.PatType, 3);
    EXPECT_EQ(TextColour(Label("stPatternChromatic")), QColor(0, 128, 0));
    // Going back to type 1 divides by 3: 60 to 20 and 6 to 2.
    Click(Find<TClickLabel>("stPatternChord"));
    EXPECT_EQ(Pattern().Steps[2], 20);
    EXPECT_EQ(Pattern().Steps[1], 2);
}

// Expand and contract work from the edit copy and send; the copy and the count stay, so that
// clamped steps recover.
TEST_F(PatternEditorTest, ShiftExpandsAndContractsAroundTheCopy) {
    ConnectLink();
    DeviceTakesEverything();
    SetPattern(1, {4, 6, 10, 4});
    Hold(Qt::ShiftModifier);
    // Shift moves steps away from each other by one per click: after two clicks 4 has become 2, 6
    // has become 4 and 10 has become 12.
    Editor->udPatIncDecClick(true);
    Editor->udPatIncDecClick(true);
    EXPECT_EQ(Workspace.PatExpandTotal(), 2);
    EXPECT_EQ(Pattern().Steps[0], 2);
    EXPECT_EQ(Pattern().Steps[1], 4);
    EXPECT_EQ(Pattern().Steps[2], 12);
    EXPECT_EQ(Sent("<Patt").size(), 2);
    // Two contract clicks undo the two expands from the unchanged edit copy, so 10 and 4 come back
    // exactly.
    Editor->udPatIncDecClick(false);
    Editor->udPatIncDecClick(false);
    EXPECT_EQ(Pattern().Steps[2], 10);
    EXPECT_EQ(Pattern().Steps[0], 4);
    // Expanding and contracting never rewrite the edit copy.
    EXPECT_EQ(Workspace.DeviceSession().OrigPattern.Steps[2], 10);
}

TEST_F(PatternEditorTest, InvertRollAndReverseRenewTheCopy) {
    ConnectLink();
    DeviceTakesEverything();
    SetPattern(2, {10, 0, 40});
    Workspace.SetPatExpandTotal(5);
    // For type 2 the maximum is 40, so invert maps 10 to 30; it also renews the copy and resets
    // the expand count.
    Editor->bPatInvertClick();
    EXPECT_EQ(Pattern().Steps[0], 30);
    EXPECT_EQ(Workspace.PatExpandTotal(), 0);
    EXPECT_EQ(Workspace.DeviceSession().OrigPattern.Steps[0], 30);
    for (int i = 0; i < NUM_OF_STEPS; ++i)
        Pattern().Steps[i] = i + 1;
    Hold(Qt::ControlModifier);
    // With Control the roll moves by 4: steps 1, 2, 3, ... now begin at 5; the plain roll back
    // below moves by 1, to 4.
    Editor->udPatRollClick(true);
    EXPECT_EQ(Pattern().Steps[0], 5);
    Hold(Qt::NoModifier);
    Editor->udPatRollClick(false);
    EXPECT_EQ(Pattern().Steps[0], 4);
    // Reverse puts the last value first; after the rolls it begins with 3.
    Editor->bPatRetrogradeClick();
    EXPECT_EQ(Pattern().Steps[0], 3);
    EXPECT_EQ(Sent("<Patt").size(), 4);
}

// A type outside 1..3 (read with range checking off) is shown safely; the tools that depend on
// the type refuse, a type label gives it a type.
TEST_F(PatternEditorTest, AnUnknownTypeIsShownSafelyAndItsToolsRefuse) {
    ConnectLink();
    DeviceTakesEverything();
    // Type 0 lies outside 1 to 3, and steps 70 and -2 lie outside every type's range.
    SetPattern(0, {7, 70, -2});
    EXPECT_EQ(PitchText(1), "7");
    // An unknown type gets a bar maximum of 60 and a white bar, and the value 70 is drawn at 60.
    EXPECT_EQ(Bar("pbStep", 1)->Maximum(), 60);
    EXPECT_EQ(Bar("pbStep", 2)->Value(), 60);
    EXPECT_EQ(Bar("pbStep", 1)->Color(), QColor(255, 255, 255));
    for (const char *t : {"stPatternChord", "stPatternScale", "stPatternChromatic"})
        EXPECT_EQ(TextColour(Label(QLatin1String(t))), QColor(255, 255, 255)) << t;
    const QString line = Pattern().Line.Text;
    Hold(Qt::ControlModifier);
    // Control and Shift moves, invert, a bar click and the wheel all depend on the type, so each
    // is refused and leaves the line as it was.
    Editor->udPatIncDecClick(true);
    Hold(Qt::ShiftModifier);
    Editor->udPatIncDecClick(true);
    Hold(Qt::NoModifier);
    Editor->bPatInvertClick();
    Click(Bar("pbStep", 1));
    Wheel(Bar("pbStep", 1), 120);
    EXPECT_EQ(Pattern().Line.Text, line);
    EXPECT_TRUE(Port->Written.isEmpty());
    EXPECT_TRUE(Workspace.Info().contains("pitch type is unknown")) << qPrintable(Workspace.Info());

    // A plain roll moves 70 from the second step into the first.
    Editor->udPatRollClick(true); // roll needs no type
    EXPECT_EQ(Pattern().Steps[0], 70);
    // Choosing type 2 from an unknown type limits steps to 0 to 40: 70 becomes 40 and -2 becomes
    // 0.
    Click(Find<TClickLabel>("stPatternScale"));
    EXPECT_EQ(Pattern().PatType, 2);
    EXPECT_EQ(Pattern().Steps[0], 40);
    EXPECT_EQ(Pattern().Steps[1], 0);
}

// Whenever the working session's content is replaced, the edit copy is the slot's new content.
TEST_F(PatternEditorTest, ReplacedContentRenewsTheCopy) {
    ConnectLink();
    DeviceTakesEverything();
    SetPattern(1, {2, 18});
    // The steps are changed behind the editor's back, and the line is rebuilt from them, without
    // ElementEdited.
    Pattern().Steps.fill(9); // as a file read would leave it
    Pattern().Steps[0] = 5;
    Pattern().BuildValString();
    // Announcing the content as replaced must renew the edit copy, so the expand below starts from
    // 5 and 9, not from 2 and 18.
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Loaded);
    EXPECT_EQ(Bar("pbStep", 1)->Value(), 5);
    Hold(Qt::ShiftModifier);
    Editor->udPatIncDecClick(true);
    EXPECT_EQ(Pattern().Steps[0], 4);
    EXPECT_EQ(Pattern().Steps[1], 10);
}

} // namespace

// A line that does not parse (reported when it was read) still gets an edit copy: the values
// the pattern holds, never those of the pattern shown before.
TEST_F(PatternEditorTest, ALineThatDoesNotParseStillGetsACopyOfItsValues) {
    SetPattern(1, {15});
    // The next slot gets steps of 4 and a line with "x" among its values, so its line cannot be
    // parsed.
    TPattern &p = Workspace.DeviceSession().Patterns[Slot + 1];
    p.PatType = 1;
    p.Steps.fill(4);
    p.Line.Text = QStringLiteral("<Patt24-20,1,x,3>");
    Workspace.SetPatExpandTotal(3);
    // Showing that slot must take the copy from its steps, 4, not from the 15 of the pattern shown
    // before, reset the expand count from 3 to 0 and raise no message.
    Show(TElementKind::Pattern, Slot + 1);
    EXPECT_EQ(Workspace.DeviceSession().OrigPattern.Steps[0], 4);
    EXPECT_EQ(Workspace.PatExpandTotal(), 0);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    Hold(Qt::ShiftModifier);
    // The expand works on that copy and rebuilds the line: every step becomes 3, and the line
    // begins "<Patt24-20,3,3,".
    Editor->udPatIncDecClick(true);
    EXPECT_EQ(p.Steps[0], 3);
    EXPECT_TRUE(p.Line.Text.startsWith("<Patt24-20,3,3,")) << qPrintable(p.Line.Text);
}
