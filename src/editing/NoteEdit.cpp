#include "NoteEdit.h"

TNoteEdit::TStep TNoteEdit::Press(int B, TBeats &Beats) {
    TStep step;
    if (B < 1 || B > NUM_OF_BEATS)
        return step;
    switch (Current) {
    case TState::Idle:
        NoteStart = B;
        step.PromptShown = true;
        step.Prompt = QStringLiteral("Click on number above for note length (must be to the "
                                     "right of %1 )")
                          .arg(B);
        if (!IsNote(Beats[B - 1])) {
            Beats[B - 1] = NEW_NOTE_VELOCITY;
            step.Changed = true;
        }
        Current = TState::StartChosen;
        break;
    case TState::StartChosen:
        if (B > NoteStart) {
            NoteEnd = B;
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
        if (B >= NoteStart && B <= NoteEnd) {
            NoteGate = B;
            for (int b = NoteStart + 1; b <= NoteEnd; ++b)
                Beats[b - 1] = b <= NoteGate ? TIE : REST;
            step.Changed = true;
            step.Done = true;
            Current = TState::Written;
        } else {
            step.Message = QStringLiteral("The gate needs to be between the start and end of the "
                                          "note.\n      You will have to start again.");
            Current = TState::Idle;
        }
        break;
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
