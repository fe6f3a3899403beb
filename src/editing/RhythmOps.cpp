#include "RhythmOps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TBeatKind KindOfBeat(int V) {
    if (V == REST)
        return TBeatKind::Rest;
    if (V == TIE)
        return TBeatKind::Tie;
    return IsNote(V) ? TBeatKind::Note : TBeatKind::Outside;
}

bool BeatsInRange(const TBeats &Beats) {
    return std::all_of(Beats.begin(), Beats.end(), [](int v) { return v >= 0 && v <= MAX_VEL; });
}

TRhythmLook RhythmLook(const TBeats &Beats) {
    TRhythmLook look;
    int last = 0;
    for (int i = 0; i < NUM_OF_BEATS; ++i) {
        const int v = Beats[i];
        TBeatLook &b = look.Beats[i];
        switch (KindOfBeat(v)) {
        case TBeatKind::Tie:
            b = {last, TIE_COLOR, QStringLiteral("Tie")};
            break;
        case TBeatKind::Rest:
            b = {0, REST_COLOR, QStringLiteral("Rst")};
            break;
        case TBeatKind::Note:
            b = {v, NOTE_COLOR, QString::asprintf("%3.3d", v)};
            break;
        case TBeatKind::Outside:
            b = {std::clamp(v, 0, 127), OUTSIDE_COLOR, QString::number(v)};
            break;
        }
        last = b.Position;
    }
    if (Beats[0] == TIE) {
        look.CarriedTie = true;
        look.Beats[0].Label = QStringLiteral("32>Tie");
        const int carried = look.Beats[NUM_OF_BEATS - 1].Position;
        for (int i = 0; i < NUM_OF_BEATS && Beats[i] == TIE; ++i)
            look.Beats[i].Position = carried;
    }
    return look;
}

TLimitHit MoveNotes(TBeats &Beats, int Delta) {
    for (int v : Beats) {
        if (!IsNote(v))
            continue;
        const int n = v + Delta;
        if (n < 1 || n > 127)
            return n > 0 ? TLimitHit::Max : TLimitHit::Min;
    }
    for (int &v : Beats)
        if (IsNote(v))
            v += Delta;
    return TLimitHit::None;
}

TLimitHit ExpandNotes(TBeats &Beats, const TBeats &Orig, int OrigMid, int &Total, int C) {
    TBeats probe = Beats;
    const TLimitHit hit = MoveNotes(probe, C);
    if (hit != TLimitHit::None)
        return hit;
    Total += C;
    for (int j = 0; j < NUM_OF_BEATS; ++j) {
        if (!IsNote(Beats[j]))
            continue;
        const std::int64_t o = Orig[j];
        const std::int64_t n = o > OrigMid ? o + Total : o - Total;
        Beats[j] = static_cast<int>(std::clamp<std::int64_t>(n, 1, 127));
    }
    return TLimitHit::None;
}

void ToggleBeat(TBeats &Beats, int N) {
    if (N < 1 || N > NUM_OF_BEATS)
        return;
    int &v = Beats[N - 1];
    v = v == TIE ? REST : TIE;
}

int GateTies(int G, int K) {
    // Exact in a double; nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(double(G) * K / NUM_OF_BEATS));
}

bool GateBeats(TBeats &Beats, int G) {
    int note = 0;
    while (note < NUM_OF_BEATS && !IsNote(Beats[note]))
        ++note;
    if (note == NUM_OF_BEATS)
        return false;
    while (note < NUM_OF_BEATS) {
        int next = note + 1;
        while (next < NUM_OF_BEATS && !IsNote(Beats[next]))
            ++next;
        const int k = next - note - 1;
        const int ties = GateTies(G, k);
        for (int m = 1; m <= k; ++m)
            Beats[note + m] = m <= ties ? TIE : REST;
        note = next;
    }
    return true;
}
