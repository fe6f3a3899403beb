/*
 * Moves a three-press state machine that draws one note into the beats: the first press marks the
 * start, the second the end and the third the gate, and a press out of place returns to Idle with
 * a message.
 */
#include "NoteEdit.h"

TNoteEdit::TStep TNoteEdit::Press(int b, TBeats &beats) {
    TStep step;
    if (b < 1 || b > NUM_OF_BEATS)
        return step;
    switch (Current) {
    case TState::Idle:
        NoteStart = b;
        step.PromptShown = true;
        step.Prompt = QStringLiteral("Click on number above for note length (must be to the "
                                     "right of %1 )")
                          .arg(b);
        // A start beat that already holds a note keeps its velocity; otherwise it gets
        // NEW_NOTE_VELOCITY.
        if (!IsNote(beats[b - 1])) {
            beats[b - 1] = NEW_NOTE_VELOCITY;
            step.Changed = true;
        }
        Current = TState::StartChosen;
        break;
    case TState::StartChosen:
        if (b > NoteStart) {
            NoteEnd = b;
            step.PromptShown = true;
            step.Prompt = QStringLiteral("Click for gate length (must be between %1 and %2 )")
                              .arg(NoteStart)
                              .arg(NoteEnd);
            Current = TState::EndChosen;
        } else {
            step.Message =
                QStringLiteral("You cannot have a note with negative length\nand a length of 1 "
                               "cannot be gated. \n   You will have to start again.");
            Current = TState::Idle;
        }
        break;
    case TState::EndChosen:
        if (b >= NoteStart && b <= NoteEnd) {
            NoteGate = b;
            // Example: start 3, end 6 and gate 4 make beat 4 a tie and beats 5 and 6 rests; the
            // start beat is left as it is.
            for (int beat = NoteStart + 1; beat <= NoteEnd; ++beat)
                beats[beat - 1] = beat <= NoteGate ? TIE : REST;
            step.Changed = true;
            step.Done = true;
            Current = TState::Written;
        } else {
            step.Message = QStringLiteral("The gate needs to be between the start and end of the "
                                          "note.\n      You will have to start again.");
            Current = TState::Idle;
        }
        break;
    // Presses are ignored until Released ends the written note.
    case TState::Written:
        break;
    }
    return step;
}

void TNoteEdit::Released() {
    if (Current == TState::Written)
        Current = TState::Idle;
}

void TNoteEdit::Reset() {
    Current = TState::Idle;
}
