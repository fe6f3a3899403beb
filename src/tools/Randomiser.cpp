/*
 * Keeps one editor's lower and upper limits within 0..Top as clicks, Control steps, wheel turns
 * and pattern-type changes rewrite them, and fills steps or beats with draws between them. Every
 * edit method first calls Clamp, so limits left over from another pattern type are pulled under
 * the current Top before they move. Draws go through TRandomSource, so a fixed-seed TSeededRandom
 * or another source gives repeatable results.
 */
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

int DrawBetween(int lower, int upper, TRandomSource &random) {
    // Both ends are inclusive: the range 10..20 draws Uniform(10), giving 10..20. An upper limit
    // below the lower one always gives the lower.
    return lower + random.Uniform(std::max(0, upper - lower));
}

} // namespace

// Seeded from the clock's tick count, so each instance starts from a different point.
TSeededRandom::TSeededRandom()
    : Engine(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

TSeededRandom::TSeededRandom(std::uint64_t seed) : Engine(seed) {}

int TSeededRandom::Uniform(int k) {
    if (k <= 0)
        return 0;
    // Both bounds of uniform_int_distribution are inclusive, so k = 2 yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(0, k)(Engine);
}

QString TRandomLimits::TLimit::Text() const {
    const QString n = QString::number(Value);
    // A padded limit gets one blank on each side, so 7 shows as " 7 ".
    return Padded ? QLatin1Char(' ') + n + QLatin1Char(' ') : n;
}

TRandomLimits::TRandomLimits(TRandTarget target) : Owner(target) {
    High.Value = target == TRandTarget::Pattern ? PatTypeMax(1) : RHYTHM_MAX_BUTTON;
}

int TRandomLimits::Top(int patType) const {
    if (Owner == TRandTarget::Rhythm)
        return RHYTHM_TOP;
    return KnownPatType(patType) ? PatTypeMax(patType) : UNKNOWN_TYPE_TOP;
}

int TRandomLimits::JumpStep(int patType) const {
    if (Owner == TRandTarget::Rhythm)
        return RHYTHM_JUMP;
    // A pattern of type 2 jumps by 6.
    return KnownPatType(patType) ? patType * 3 : 3;
}

bool TRandomLimits::Clamp(int patType) {
    const int top = Top(patType);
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

void TRandomLimits::Change(bool lower, int delta, bool control, int patType) {
    Clamp(patType);
    const int top = Top(patType);
    const int step = control ? JumpStep(patType) : 1;
    TLimit &own = lower ? Low : High;
    // Wide enough for any wheel turn.
    long long n = static_cast<long long>(own.Value) + static_cast<long long>(delta) * step;
    if (n > top)
        n = top;
    if (lower) {
        if (n > High.Value)
            n = High.Value;
        else if (n < 0)
            n = 0;
    } else if (n < Low.Value) {
        n = Low.Value;
    }
    own.Set(static_cast<int>(n));
}

void TRandomLimits::ShiftReset(bool lower, int patType) {
    Clamp(patType);
    TLimit &own = lower ? Low : High;
    // The value is set directly rather than through Set, so the label stays bare. After Clamp the
    // pair already satisfies lower <= upper <= Top, and these two values keep that.
    own.Value = lower ? 0 : Top(patType);
    own.Padded = false;
}

void TRandomLimits::MaxMinClick(bool lower, int patType) {
    Clamp(patType);
    if (lower) {
        Low.Set(0);
        return;
    }
    // The rhythm's Max stops at 127, one below its Top of 128.
    High.Set(Owner == TRandTarget::Pattern ? Top(patType) : RHYTHM_MAX_BUTTON);
    if (Low.Value > High.Value)
        Low.Set(High.Value);
}

void TRandomLimits::Rescale(int oldType, int newType) {
    if (Owner != TRandTarget::Pattern || !KnownPatType(newType))
        return;
    int low = Low.Value;
    int high = High.Value;
    RescaleLimitsToType(low, high, oldType, newType);
    Low.Set(low);
    High.Set(high);
    // Rescaled values may exceed the new type's Top, so Clamp pulls them back.
    Clamp(newType);
}

void RandomiseSteps(std::array<int, NUM_OF_STEPS> &steps, int lower, int upper,
                    TRandomSource &random) {
    for (int &s : steps)
        s = DrawBetween(lower, upper, random);
}

void RandomiseBeats(std::array<int, NUM_OF_BEATS> &beats, int lower, int upper,
                    TRandomSource &random) {
    for (int &b : beats) {
        const int f = DrawBetween(lower, upper, random);
        // A first draw at either limit decides a tie or a rest. The second draw can itself land on
        // either limit.
        if (f >= upper)
            b = MAX_VEL;
        else if (f == lower)
            b = 0;
        else
            b = DrawBetween(lower, upper, random);
    }
}
