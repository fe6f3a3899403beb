#include "Randomiser.h"

#include "PatternOps.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int RHYTHM_TOP = 128;
constexpr int RHYTHM_MAX_BUTTON = 127;
constexpr int RHYTHM_JUMP = 10;
// The widest pattern range, for a type outside 1..3.
constexpr int UNKNOWN_TYPE_TOP = 60;

int DrawBetween(int Lower, int Upper, TRandomSource &Random) {
    return Lower + Random.Uniform(std::max(0, Upper - Lower));
}

} // namespace

TSeededRandom::TSeededRandom()
    : Engine(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

TSeededRandom::TSeededRandom(std::uint64_t Seed) : Engine(Seed) {}

int TSeededRandom::Uniform(int K) {
    if (K <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, K)(Engine);
}

QString TRandomLimits::TLimit::Text() const {
    const QString n = QString::number(Value);
    return Padded ? QLatin1Char(' ') + n + QLatin1Char(' ') : n;
}

TRandomLimits::TRandomLimits(TRandTarget Target) : Owner(Target) {
    High.Value = Target == TRandTarget::Pattern ? PatTypeMax(1) : RHYTHM_MAX_BUTTON;
}

int TRandomLimits::Top(int PatType) const {
    if (Owner == TRandTarget::Rhythm)
        return RHYTHM_TOP;
    return KnownPatType(PatType) ? PatTypeMax(PatType) : UNKNOWN_TYPE_TOP;
}

int TRandomLimits::JumpStep(int PatType) const {
    if (Owner == TRandTarget::Rhythm)
        return RHYTHM_JUMP;
    return KnownPatType(PatType) ? PatType * 3 : 3;
}

bool TRandomLimits::Clamp(int PatType) {
    const int top = Top(PatType);
    bool changed = false;
    if (High.Value > top) {
        High.Set(top);
        changed = true;
    }
    if (Low.Value > High.Value) {
        Low.Set(High.Value);
        changed = true;
    }
    return changed;
}

void TRandomLimits::Change(bool Lower, int Delta, bool Control, int PatType) {
    Clamp(PatType);
    const int top = Top(PatType);
    const int step = Control ? JumpStep(PatType) : 1;
    TLimit &own = Lower ? Low : High;
    // Wide enough for any wheel turn.
    long long n = static_cast<long long>(own.Value) + static_cast<long long>(Delta) * step;
    if (n > top)
        n = top;
    if (Lower) {
        if (n > High.Value)
            n = High.Value;
        else if (n < 0)
            n = 0;
    } else if (n < Low.Value) {
        n = Low.Value;
    }
    own.Set(static_cast<int>(n));
}

void TRandomLimits::ShiftReset(bool Lower, int PatType) {
    Clamp(PatType);
    TLimit &own = Lower ? Low : High;
    own.Value = Lower ? 0 : Top(PatType);
    own.Padded = false;
}

void TRandomLimits::MaxMinClick(bool Lower, int PatType) {
    Clamp(PatType);
    if (Lower) {
        Low.Set(0);
        return;
    }
    High.Set(Owner == TRandTarget::Pattern ? Top(PatType) : RHYTHM_MAX_BUTTON);
    if (Low.Value > High.Value)
        Low.Set(High.Value);
}

void TRandomLimits::Rescale(int OldType, int NewType) {
    if (Owner != TRandTarget::Pattern || !KnownPatType(NewType))
        return;
    int low = Low.Value;
    int high = High.Value;
    RescaleLimitsToType(low, high, OldType, NewType);
    Low.Set(low);
    High.Set(high);
    Clamp(NewType);
}

void RandomiseSteps(std::array<int, NUM_OF_STEPS> &Steps, int Lower, int Upper,
                    TRandomSource &Random) {
    for (int &s : Steps)
        s = DrawBetween(Lower, Upper, Random);
}

void RandomiseBeats(std::array<int, NUM_OF_BEATS> &Beats, int Lower, int Upper,
                    TRandomSource &Random) {
    for (int &b : Beats) {
        const int f = DrawBetween(Lower, Upper, Random);
        if (f >= Upper)
            b = MAX_VEL;
        else if (f == Lower)
            b = 0;
        else
            b = DrawBetween(Lower, Upper, Random);
    }
}
