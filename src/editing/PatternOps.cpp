#include "PatternOps.h"

#include "ZyrnData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Steps read with range checking off may be any int: arithmetic runs in 64 bits and comes back
// into int.
int ToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Quotient and remainder rounded down, so that values below 0 keep counting in whole octaves.
int FloorDiv(int v, int n) {
    const int q = v / n;
    return (v % n != 0 && v < 0) ? q - 1 : q;
}
int FloorMod(int v, int n) {
    return ((v % n) + n) % n;
}

QString ToneOctave(const QStringList &Tones, int Count, int V) {
    return Tones[FloorMod(V, Count)] + QString::number(FloorDiv(V, Count));
}

} // namespace

QString LimitText(TLimitHit Hit) {
    switch (Hit) {
    case TLimitHit::Max:
        return QStringLiteral("Max value");
    case TLimitHit::Min:
        return QStringLiteral("Min value");
    case TLimitHit::None:
        break;
    }
    return {};
}

bool KnownPatType(int Type) {
    return Type >= 1 && Type <= 3;
}

int PatTypeMax(int Type) {
    return KnownPatType(Type) ? Type * 20 : 0;
}

TPatternLook PatternLook(int Type) {
    switch (Type) {
    case 1:
        return {0, 20, true, QStringLiteral("<- If C Major triad was the current chord")};
    case 2:
        return {1, 40, false, QStringLiteral("<- If it was a C Major Scale")};
    case 3:
        return {2, 60, false, QStringLiteral("<- Chromatic notes starting on C0")};
    default:
        return {3, 60, false, QStringLiteral("<- Unknown pitch type: choose one on the left")};
    }
}

QString PitchName(int Type, int V) {
    switch (Type) {
    case 1:
        return ToneOctave(CHORD_NAMES_TRIAD, 3, V);
    case 2:
        return ToneOctave(WHITE_NOTE_NAMES, 7, V);
    case 3:
        return ToneOctave(MIXED_NOTE_NAMES_SHORT, 12, V);
    default:
        return QString::number(V);
    }
}

QString SeventhName(int V) {
    return ToneOctave(CHORD_NAMES_7TH, 4, V);
}

int RescaleToType(int Value, int OldType, int NewType) {
    if (!KnownPatType(OldType))
        return std::clamp(Value, 0, PatTypeMax(NewType));
    return ToInt(std::int64_t(Value) * NewType / OldType);
}

void ChangePatType(TPattern &P, int NewType) {
    if (!KnownPatType(NewType))
        return;
    const int old = P.PatType;
    P.PatType = NewType;
    for (int &s : P.Steps)
        s = RescaleToType(s, old, NewType);
}

void RescaleLimitsToType(int &Min, int &Max, int OldType, int NewType) {
    if (!KnownPatType(NewType))
        return;
    Max = std::min(RescaleToType(Max, OldType, NewType), PatTypeMax(NewType));
    Min = std::max(RescaleToType(Min, OldType, NewType), 0);
}

int OctaveJump(int Type) {
    return KnownPatType(Type) ? UDJUMPSIZE[Type] : 1;
}

int StepBarJump(int Type) {
    return KnownPatType(Type) ? 4 * Type : 1;
}

TLimitHit MoveSteps(TPattern &P, int Delta) {
    if (!KnownPatType(P.PatType))
        return TLimitHit::None;
    const std::int64_t max = PatTypeMax(P.PatType);
    for (int s : P.Steps) {
        const std::int64_t n = std::int64_t(s) + Delta;
        if (n < 0)
            return TLimitHit::Min;
        if (n > max)
            return TLimitHit::Max;
    }
    for (int &s : P.Steps)
        s += Delta;
    return TLimitHit::None;
}

TLimitHit ExpandSteps(TPattern &P, const TPattern &Orig, int &Total, int C) {
    if (!KnownPatType(P.PatType))
        return TLimitHit::None;
    const int max = PatTypeMax(P.PatType);
    TLimitHit hit = TLimitHit::None;
    for (int s : P.Steps) {
        const std::int64_t n = std::int64_t(s) + C;
        if (n < 0)
            hit = TLimitHit::Min;
        else if (n > max)
            hit = TLimitHit::Max;
    }
    Total += C;
    for (int j = 0; j < NUM_OF_STEPS; ++j) {
        const std::int64_t o = Orig.Steps[j];
        const std::int64_t n = o > Orig.Mid ? o + Total : o - Total;
        P.Steps[j] = static_cast<int>(std::clamp<std::int64_t>(n, 0, max));
    }
    return hit;
}

void InvertSteps(TPattern &P) {
    if (!KnownPatType(P.PatType))
        return;
    const std::int64_t max = PatTypeMax(P.PatType);
    for (int &s : P.Steps)
        s = ToInt(max - s);
}
