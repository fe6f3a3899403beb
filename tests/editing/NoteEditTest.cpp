// Drawing a note with three Control-presses on the value labels.

#include "NoteEdit.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using TState = TNoteEdit::TState;

// Every beat gets the same value: 64 makes a row of notes, while 0, 128 and 300 give a row with no
// note to start from.
TBeats Notes(int velocity) {
    TBeats b;
    b.fill(velocity);
    return b;
}

// Start 5, end 8, gate G: the beats after the start up to the gate are ties, the rest rests.
TEST(NoteEdit, StartEndGateWriteTheNote) {
    // Gate is the third press; Expected holds beats 5 to 8 for that gate. Gate 6 makes beat 6 a
    // tie (128) and beats 7 and 8 rests (0). Gate 5 leaves only rests after the start, and gate 8
    // ties every beat up to the end.
    struct TCase {
        int Gate;
        int Expected[4];
    };
    const TCase cases[] = {{6, {64, 128, 0, 0}}, {5, {64, 0, 0, 0}}, {8, {64, 128, 128, 128}}};
    for (const TCase &c : cases) {
        TNoteEdit edit;
        TBeats b = Notes(64);
        // Beat 5 already holds a note (64), so this first press only shows the prompt and writes
        // nothing.
        TNoteEdit::TStep s = edit.Press(5, b);
        EXPECT_FALSE(s.Changed) << "a note stays as it is";
        EXPECT_TRUE(s.PromptShown);
        EXPECT_EQ(s.Prompt, "Click on number above for note length (must be to the right of 5 )");
        EXPECT_EQ(edit.State(), TState::StartChosen);
        s = edit.Press(8, b);
        EXPECT_EQ(s.Prompt, "Click for gate length (must be between 5 and 8 )");
        EXPECT_EQ(edit.State(), TState::EndChosen);
        s = edit.Press(c.Gate, b);
        EXPECT_TRUE(s.Changed && s.Done);
        EXPECT_FALSE(s.PromptShown);
        EXPECT_EQ(edit.State(), TState::Written);
        // Beat numbers are 1-based, so beats 5 to 8 are indices 4 to 7.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b[4 + i], c.Expected[i]) << "gate " << c.Gate << " beat " << 5 + i;
        // Beats 4 and 9 lie outside the note and must keep their value.
        EXPECT_EQ(b[3], 64);
        EXPECT_EQ(b[8], 64);
        // After Written, only the release returns the edit to idle.
        edit.Released();
        EXPECT_TRUE(edit.Idle());
    }
}

TEST(NoteEdit, ARestOrTieAtTheStartBecomesANote) {
    // A rest (0), a tie (128) and an out-of-range 300 at the start beat are all replaced by
    // NEW_NOTE_VELOCITY. Changed is true but Done is false, because only the start has been
    // chosen.
    for (int start : {0, 128, 300}) {
        TNoteEdit edit;
        TBeats b = Notes(start);
        const TNoteEdit::TStep s = edit.Press(3, b);
        EXPECT_TRUE(s.Changed);
        EXPECT_FALSE(s.Done);
        EXPECT_EQ(b[2], NEW_NOTE_VELOCITY);
        // Beat 2, the neighbour, is left alone.
        EXPECT_EQ(b[1], start);
    }
}

TEST(NoteEdit, AnEndNotRightOfTheStartAbandonsWithTheMessage) {
    TNoteEdit edit;
    TBeats b = Notes(64);
    edit.Press(5, b);
    // End 3 lies left of start 5, and end 5 equals it; both get the same message.
    for (int end : {3, 5}) {
        // Each end value is tried on a copy that is still in StartChosen with the beats unwritten.
        TNoteEdit again = edit;
        TBeats c = b;
        const TNoteEdit::TStep s = again.Press(end, c);
        EXPECT_EQ(s.Message,
                  "You cannot have a note with negative length\nand a length of 1 cannot "
                  "be gated. \n   You will have to start again.");
        EXPECT_FALSE(s.PromptShown);
        EXPECT_FALSE(s.Changed);
        EXPECT_TRUE(again.Idle());
        // The abandoned edit has written nothing.
        EXPECT_EQ(c, Notes(64));
    }
}

TEST(NoteEdit, AGateOutsideTheNoteAbandonsWithTheMessage) {
    // Gate 4 is below start 5 and gate 9 is past end 8.
    for (int gate : {4, 9}) {
        TNoteEdit edit;
        TBeats b = Notes(64);
        edit.Press(5, b);
        edit.Press(8, b);
        const TNoteEdit::TStep s = edit.Press(gate, b);
        EXPECT_EQ(s.Message, "The gate needs to be between the start and end of the note.\n      "
                             "You will have to start again.");
        EXPECT_TRUE(edit.Idle());
        // The beats are untouched, so an abandoned third press leaves no partial note.
        EXPECT_EQ(b, Notes(64));
    }
}

TEST(NoteEdit, AWrittenNoteWaitsForTheReleaseAndResetAbandons) {
    TNoteEdit edit;
    TBeats b = Notes(64);
    edit.Press(1, b);
    edit.Press(4, b);
    edit.Press(2, b);
    ASSERT_EQ(edit.State(), TState::Written);
    const TBeats written = b;
    // A further press while Written is ignored until the release.
    const TNoteEdit::TStep s = edit.Press(10, b);
    EXPECT_FALSE(s.Changed);
    EXPECT_EQ(b, written);
    EXPECT_EQ(edit.State(), TState::Written);
    edit.Released();
    EXPECT_TRUE(edit.Idle());

    edit.Press(1, b);
    edit.Released(); // a release while choosing keeps the choice
    EXPECT_EQ(edit.State(), TState::StartChosen);
    // Reset abandons a half-chosen note and returns to idle without a release.
    edit.Reset();
    EXPECT_TRUE(edit.Idle());
}

} // namespace
