#pragma once

#include "RhythmOps.h"

#include <QString>

// Drawing one note with three Control-presses on the velocity labels: the start beat, the end
// beat (to the right of the start) and the gate (between them). The beats from the start to
// the gate become the note and its ties, the rest up to the end rests.
class TNoteEdit {
public:
    enum class TState {
        Idle = 0,
        StartChosen = 1,
        EndChosen = 2,
        Written = 4 // until the mouse press that wrote the note is released
    };

    // What one press did.
    struct TStep {
        bool Changed = false; // beats were written
        bool Done = false;    // the note is complete
        bool PromptShown = false;
        QString Prompt;  // the prompt under the labels while a note is being drawn
        QString Message; // a message that abandoned the edit
    };

    TState State() const { return Current; }
    bool Idle() const { return Current == TState::Idle; }
    int Start() const { return NoteStart; }
    int End() const { return NoteEnd; }
    int Gate() const { return NoteGate; }

    // A Control-press on the label of beat B (1..32).
    TStep Press(int b, TBeats &beats);
    // The mouse button went up: a written note ends the edit.
    void Released();
    // Abandons any edit (another rhythm shown, editing locked).
    void Reset();

private:
    TState Current = TState::Idle;
    int NoteStart = 0;
    int NoteEnd = 0;
    int NoteGate = 0;
};
