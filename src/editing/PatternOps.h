#pragma once

#include "Pattern.h"

#include <QString>
#include <array>
#include <cstddef>

// The operations of the pattern editor on a pattern's type and steps. The pitch types are 1
// chords, 2 scale and 3 chromatic; a pattern read while range checking was off may carry any
// other type number, and each function says what it does with one.

// Which bound a move of all values ran into (the move is then refused), or an expand clamped at.
enum class TLimitHit { None, Max, Min };
// "Max value", "Min value"; empty for None.
QString LimitText(TLimitHit Hit);

bool KnownPatType(int Type);
// Highest step value of a type: 20, 40, 60.
int PatTypeMax(int Type);

// How a pattern of a type is drawn.
struct TPatternLook {
    int ColorIndex;   // BARCOLOR entry: Type - 1; the neutral colour (3) for an unknown type
    int BarMax;       // bar maximum: Type * 20; 60 for an unknown type
    bool Sevenths;    // the seventh-chord reading is shown (chords only)
    QString NoteText; // the caption that tells how the names are read
};
TPatternLook PatternLook(int Type);

// The name of step value V under Type: the tone and the octave ("E1", "E1", "C#1" for chords
// 4, scale 9, chromatic 13). Values below 0 count down from C0 ("G-1" for chords -1). An
// unknown type shows the plain number.
QString PitchName(int Type, int V);
// The seventh-chord reading of a chords step: "C1" for 4.
QString SeventhName(int V);

// Value * NewType div OldType (truncating): a step keeps its place in proportion when the type
// changes. From an unknown OldType there is no proportion: the value is only brought into
// 0..NewType * 20.
int RescaleToType(int Value, int OldType, int NewType);
// Sets a known NewType and rescales every step (RescaleToType).
void ChangePatType(TPattern &P, int NewType);
// The randomiser's limits after a type change: both rescaled like the steps, the upper one at
// most NewType * 20, the lower one at least 0.
void RescaleLimitsToType(int &Min, int &Max, int OldType, int NewType);

// The step of the move tool with Control: one octave, 3, 7 or 12 (UDJUMPSIZE).
int OctaveJump(int Type);
// The Control factor of a step bar: 4 * Type.
int StepBarJump(int Type);

// Adds Delta to every step of a pattern of known type, unless a step would leave 0..max: then
// nothing changes and the first such step (in step order) names the bound.
TLimitHit MoveSteps(TPattern &P, int Delta);

// Expand (C = +1) or contract (C = -1) around the edit copy: Total += C, then every step j
// becomes Orig.Steps[j] + Total when that lies above Orig.Mid, Orig.Steps[j] - Total otherwise,
// clamped to 0..max. Never refused; the result names the bound of the last step whose current
// value + C lay outside 0..max. Known types only.
TLimitHit ExpandSteps(TPattern &P, const TPattern &Orig, int &Total, int C);

// Every step becomes max - step. Known types only.
void InvertSteps(TPattern &P);

// Every entry i takes the old value of entry (i + Shift) mod N, the remainder taken non-negative:
// Shift 1 moves everything one place to the left, the first to the end; -1 the reverse.
template <class T, std::size_t N> void Roll(std::array<T, N> &Values, int Shift) {
    const std::array<T, N> old = Values;
    const int n = static_cast<int>(N);
    const int s = ((Shift % n) + n) % n;
    for (int i = 0; i < n; ++i)
        Values[i] = old[(i + s) % n];
}

// Entry i takes the old value of entry N - 1 - i.
template <class T, std::size_t N> void Reverse(std::array<T, N> &Values) {
    for (std::size_t i = 0; i < N / 2; ++i)
        std::swap(Values[i], Values[N - 1 - i]);
}
