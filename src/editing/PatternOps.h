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
QString LimitText(TLimitHit hit);

bool KnownPatType(int type);
// Highest step value of a type: 20, 40, 60.
int PatTypeMax(int type);

// How a pattern of a type is drawn.
struct TPatternLook {
    int ColorIndex;   // BARCOLOR entry: Type - 1; the neutral colour (3) for an unknown type
    int BarMax;       // bar maximum: Type * 20; 60 for an unknown type
    bool Sevenths;    // the seventh-chord reading is shown (chords only)
    QString NoteText; // the caption that tells how the names are read
};
TPatternLook PatternLook(int type);

// The name of step value v under type: the tone and the octave ("E1", "E1", "C#1" for chords
// 4, scale 9, chromatic 13). Values below 0 count down from C0 ("G-1" for chords -1). An
// unknown type shows the plain number.
QString PitchName(int type, int v);
// The seventh-chord reading of a chords step: "C1" for 4.
QString SeventhName(int v);

// value * newType div OldType (truncating): a step keeps its place in proportion when the type
// changes. From an unknown oldType there is no proportion: the value is only brought into
// 0..NewType * 20.
int RescaleToType(int value, int oldType, int newType);
// Sets a known newType and rescales every step (RescaleToType).
void ChangePatType(TPattern &p, int newType);
// The randomiser's limits after a type change: both rescaled like the steps, the upper one at
// most newType * 20, the lower one at least 0.
void RescaleLimitsToType(int &min, int &max, int oldType, int newType);

// The step of the move tool with Control: one octave, 3, 7 or 12 (UDJUMPSIZE).
int OctaveJump(int type);
// The Control factor of a step bar: 4 * type.
int StepBarJump(int type);

// Adds delta to every step of a pattern of known type, unless a step would leave 0..max: then
// nothing changes and the first such step (in step order) names the bound.
TLimitHit MoveSteps(TPattern &p, int delta);

// Expand (c = +1) or contract (c = -1) around the edit copy: total += c, then every step j
// becomes orig.Steps[j] + total when that lies above orig.Mid, orig.Steps[j] - total otherwise,
// clamped to 0..max. Never refused; the result names the bound of the last step whose current
// value + c lay outside 0..max. Known types only.
TLimitHit ExpandSteps(TPattern &p, const TPattern &orig, int &total, int c);

// Every step becomes max - step. Known types only.
void InvertSteps(TPattern &p);

// Every entry i takes the old value of entry (i + shift) mod N, the remainder taken non-negative:
// shift 1 moves everything one place to the left, the first to the end; -1 the reverse.
template <class T, std::size_t N> void Roll(std::array<T, N> &values, int shift) {
    const std::array<T, N> old = values;
    const int n = static_cast<int>(N);
    const int s = ((shift % n) + n) % n;
    for (int i = 0; i < n; ++i)
        values[i] = old[(i + s) % n];
}

// Entry i takes the old value of entry N - 1 - i.
template <class T, std::size_t N> void Reverse(std::array<T, N> &values) {
    for (std::size_t i = 0; i < N / 2; ++i)
        std::swap(values[i], values[N - 1 - i]);
}
