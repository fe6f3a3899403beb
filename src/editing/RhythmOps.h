#pragma once

#include "PatternOps.h"
#include "Rhythm.h"
#include "ZyrnData.h"

#include <QString>
#include <array>

// The operations of the rhythm editor on a rhythm's 32 beats: 0 a rest, 1..127 a note of that
// velocity, 128 a tie (the note before goes on sounding). A rhythm read while range checking was
// off may hold other numbers; the tools that read beats as notes, rests and ties refuse such a
// rhythm (BeatsInRange).

using TBeats = std::array<int, NUM_OF_BEATS>;

constexpr int TIE = MAX_VEL;
constexpr int REST = 0;
// The velocity a note-length edit gives a start beat that was a rest or a tie.
constexpr int NEW_NOTE_VELOCITY = 120;
// The step of the velocity move with Control, and the Control factor of a velocity bar.
constexpr int VELOCITY_JUMP = 10;

enum class TBeatKind { Rest, Note, Tie, Outside };
TBeatKind KindOfBeat(int v);
inline bool IsNote(int v) {
    return v >= 1 && v <= 127;
}
// Every beat within 0..128.
bool BeatsInRange(const TBeats &beats);

// Colours of the velocity bars.
inline constexpr TBarColor TIE_COLOR = {149, 242, 121};
inline constexpr TBarColor REST_COLOR = {192, 192, 192};
inline constexpr TBarColor NOTE_COLOR = {62, 205, 20};
// A beat outside 0..128 stands out.
inline constexpr TBarColor OUTSIDE_COLOR = {255, 0, 0};

// How one beat is drawn: its bar's height (0..127), colour and label.
struct TBeatLook {
    int Position = 0;
    TBarColor Color = REST_COLOR;
    QString Label;
};
struct TRhythmLook {
    std::array<TBeatLook, NUM_OF_BEATS> Beats;
    // Beat 1 is a tie that carries on the last note of the bar before: its label reads "32>Tie"
    // and stands at the left edge.
    bool CarriedTie = false;
};
// A tie's bar stands as high as the note it continues; ties at the start of the bar continue
// beat 32. Notes are labelled in three digits ("064"), rests "Rst", ties "Tie".
TRhythmLook RhythmLook(const TBeats &beats);

// Adds delta to every note unless a note would leave 1..127: then nothing changes and the first
// such note (in beat order) names the bound: Max when note + delta is above 0, Min otherwise.
TLimitHit MoveNotes(TBeats &beats, int delta);

// Expand (c = +1) or contract (c = -1) the notes around the edit copy: refused as a move by c
// would be; otherwise total += c and every note j becomes orig[j] + total when orig[j] lies
// above origMid, orig[j] - total otherwise, clamped to 1..127. Rests and ties stay.
TLimitHit ExpandNotes(TBeats &beats, const TBeats &orig, int origMid, int &total, int c);

// Beat N (1..32): a tie becomes a rest, anything else a tie.
void ToggleBeat(TBeats &beats, int n);

// The number of ties a gate G (1..32) puts after a note followed by k rests and ties:
// g * k / 32 rounded to the nearest whole number, halves to even.
int GateTies(int g, int k);
// Gates every note: from the first note on, each note and the rests and ties after it (up to
// the next note or the end of the bar) become the note, GateTies ties and rests for the
// remainder. Notes and the beats before the first note stay. False when there is no note.
bool GateBeats(TBeats &beats, int g);
