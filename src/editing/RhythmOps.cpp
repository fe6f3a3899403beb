/*
 * Classifies and edits a rhythm's beats, where 0 is a rest, 1..127 a note and TIE a tie.
 * RhythmLook turns beats into bar heights, colours and labels. MoveNotes, ExpandNotes, ToggleBeat
 * and GateBeats change only the beats they describe. ExpandNotes checks its limits with MoveNotes
 * on a copy before it applies anything, so a refused expand leaves both the beats and total
 * untouched.
 */
#include "RhythmOps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TBeatKind KindOfBeat(int v) {
    if (v == REST)
        return TBeatKind::Rest;
    if (v == TIE)
        return TBeatKind::Tie;
    return IsNote(v) ? TBeatKind::Note : TBeatKind::Outside;
}

bool BeatsInRange(const TBeats &beats) {
    return std::all_of(beats.begin(), beats.end(), [](int v) { return v >= 0 && v <= MAX_VEL; });
}

// last carries the height of the previous beat, so a tie after a rest stands at 0 and a tie after
// another tie keeps that tie's height.
TRhythmLook RhythmLook(const TBeats &beats) {
    TRhythmLook look;
    int last = 0;
    for (int i = 0; i < NUM_OF_BEATS; ++i) {
        const int v = beats[i];
        TBeatLook &b = look.Beats[i];
        switch (KindOfBeat(v)) {
        case TBeatKind::Tie:
            b = {last, TIE_COLOR, QStringLiteral("Tie")};
            break;
        case TBeatKind::Rest:
            b = {0, REST_COLOR, QStringLiteral("Rst")};
            break;
        case TBeatKind::Note:
            // "%3.3d" pads to three digits: 64 becomes "064".
            b = {v, NOTE_COLOR, QString::asprintf("%3.3d", v)};
            break;
        case TBeatKind::Outside:
            b = {std::clamp(v, 0, 127), OUTSIDE_COLOR, QString::number(v)};
            break;
        }
        last = b.Position;
    }
    // Leading ties continue the previous bar, so they take beat 32's height, which is already
    // computed from this bar's own chain. If every beat is a tie, all stand at 0.
    if (beats[0] == TIE) {
        look.CarriedTie = true;
        look.Beats[0].Label = QStringLiteral("32>Tie");
        const int carried = look.Beats[NUM_OF_BEATS - 1].Position;
        for (int i = 0; i < NUM_OF_BEATS && beats[i] == TIE; ++i)
            look.Beats[i].Position = carried;
    }
    return look;
}

// The check runs over all notes before any change, so a refusal leaves every beat as it was. The
// returned bound comes from the first note in beat order that would leave 1..127.
TLimitHit MoveNotes(TBeats &beats, int delta) {
    for (int v : beats) {
        if (!IsNote(v))
            continue;
        // For example, with delta 5 a note at 125 gives 130, which is Max. With delta -5 a note at
        // 3 gives -2, which is Min.
        const int n = v + delta;
        if (n < 1 || n > 127)
            return n > 0 ? TLimitHit::Max : TLimitHit::Min;
    }
    for (int &v : beats)
        if (IsNote(v))
            v += delta;
    return TLimitHit::None;
}

TLimitHit ExpandNotes(TBeats &beats, const TBeats &orig, int origMid, int &total, int c) {
    // The probe is a throwaway copy: the expand is refused exactly when moving the current notes
    // by c would fail.
    TBeats probe = beats;
    const TLimitHit hit = MoveNotes(probe, c);
    if (hit != TLimitHit::None)
        return hit;
    total += c;
    for (int j = 0; j < NUM_OF_BEATS; ++j) {
        if (!IsNote(beats[j]))
            continue;
        // The arithmetic is done in 64 bits, so orig + total cannot overflow before the clamp. For
        // example, orig 60, origMid 64 and total 2 give 58. Orig 70 gives 72.
        const std::int64_t o = orig[j];
        const std::int64_t n = o > origMid ? o + total : o - total;
        beats[j] = static_cast<int>(std::clamp<std::int64_t>(n, 1, 127));
    }
    return TLimitHit::None;
}

// n counts from 1. Any n outside 1..32 is ignored.
void ToggleBeat(TBeats &beats, int n) {
    if (n < 1 || n > NUM_OF_BEATS)
        return;
    int &v = beats[n - 1];
    v = v == TIE ? REST : TIE;
}

int GateTies(int g, int k) {
    // Exact in a double; nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(double(g) * k / NUM_OF_BEATS));
}

// For example, with g 16, a note at beat 0 and the next note at beat 4, k is 3 and GateTies(16, 3)
// is 1.5, rounded to 2. Beats 1 and 2 become ties and beat 3 a rest. With no note at all the beats
// stay unchanged.
bool GateBeats(TBeats &beats, int g) {
    int note = 0;
    while (note < NUM_OF_BEATS && !IsNote(beats[note]))
        ++note;
    if (note == NUM_OF_BEATS)
        return false;
    while (note < NUM_OF_BEATS) {
        int next = note + 1;
        while (next < NUM_OF_BEATS && !IsNote(beats[next]))
            ++next;
        const int k = next - note - 1;
        const int ties = GateTies(g, k);
        for (int m = 1; m <= k; ++m)
            beats[note + m] = m <= ties ? TIE : REST;
        note = next;
    }
    return true;
}
