/*
 * Holds the pitch arithmetic of patterns of the three known pitch types, where type t allows step
 * values 0..20*t. It names values as tone and octave, rescales steps when the type changes, and
 * moves, expands or inverts all steps within range. Unknown types leave the steps untouched and
 * are named by their plain number.
 */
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

// Example: FloorDiv(-1, 3) is -1 and FloorMod(-1, 3) is 2, so value -1 is named as the last tone
// with octave -1 rather than octave 0.
QString ToneOctave(const QStringList &tones, int count, int v) {
    return tones[FloorMod(v, count)] + QString::number(FloorDiv(v, count));
}

} // namespace

QString LimitText(TLimitHit hit) {
    switch (hit) {
    case TLimitHit::Max:
        return QStringLiteral("Max value");
    case TLimitHit::Min:
        return QStringLiteral("Min value");
    case TLimitHit::None:
        break;
    }
    return {};
}

bool KnownPatType(int type) {
    return type >= 1 && type <= 3;
}

int PatTypeMax(int type) {
    return KnownPatType(type) ? type * 20 : 0;
}

TPatternLook PatternLook(int type) {
    switch (type) {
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

QString PitchName(int type, int v) {
    switch (type) {
    case 1:
        return ToneOctave(CHORD_NAMES_TRIAD, 3, v);
    case 2:
        return ToneOctave(WHITE_NOTE_NAMES, 7, v);
    case 3:
        return ToneOctave(MIXED_NOTE_NAMES_SHORT, 12, v);
    default:
        return QString::number(v);
    }
}

QString SeventhName(int v) {
    return ToneOctave(CHORD_NAMES_7TH, 4, v);
}

// Scales by newType/oldType with integer division toward zero: 7 of type 2 becomes 7*3/2 = 10 in
// type 3. A value from an unknown type is only clamped into the new range.
int RescaleToType(int value, int oldType, int newType) {
    if (!KnownPatType(oldType))
        return std::clamp(value, 0, PatTypeMax(newType));
    return ToInt(std::int64_t(value) * newType / oldType);
}

void ChangePatType(TPattern &p, int newType) {
    if (!KnownPatType(newType))
        return;
    const int old = p.PatType;
    p.PatType = newType;
    for (int &s : p.Steps)
        s = RescaleToType(s, old, newType);
}

void RescaleLimitsToType(int &min, int &max, int oldType, int newType) {
    if (!KnownPatType(newType))
        return;
    max = std::min(RescaleToType(max, oldType, newType), PatTypeMax(newType));
    min = std::max(RescaleToType(min, oldType, newType), 0);
}

int OctaveJump(int type) {
    return KnownPatType(type) ? UDJUMPSIZE[type] : 1;
}

int StepBarJump(int type) {
    return KnownPatType(type) ? 4 * type : 1;
}

TLimitHit MoveSteps(TPattern &p, int delta) {
    if (!KnownPatType(p.PatType))
        return TLimitHit::None;
    const std::int64_t max = PatTypeMax(p.PatType);
    // Every step is checked before any changes, so the pattern moves only as a whole: if one step
    // would leave 0..max, none moves and the limit hit is returned.
    for (int s : p.Steps) {
        const std::int64_t n = std::int64_t(s) + delta;
        if (n < 0)
            return TLimitHit::Min;
        if (n > max)
            return TLimitHit::Max;
    }
    for (int &s : p.Steps)
        s += delta;
    return TLimitHit::None;
}

TLimitHit ExpandSteps(TPattern &p, const TPattern &orig, int &total, int c) {
    if (!KnownPatType(p.PatType))
        return TLimitHit::None;
    const int max = PatTypeMax(p.PatType);
    TLimitHit hit = TLimitHit::None;
    // The limit is reported from the current steps plus c, but the steps are still rebuilt from
    // orig with the accumulated total and clamped into 0..max. Steps above orig.Mid move up by
    // total, those at or below it move down.
    for (int s : p.Steps) {
        const std::int64_t n = std::int64_t(s) + c;
        if (n < 0)
            hit = TLimitHit::Min;
        else if (n > max)
            hit = TLimitHit::Max;
    }
    total += c;
    for (int j = 0; j < NUM_OF_STEPS; ++j) {
        const std::int64_t o = orig.Steps[j];
        const std::int64_t n = o > orig.Mid ? o + total : o - total;
        p.Steps[j] = static_cast<int>(std::clamp<std::int64_t>(n, 0, max));
    }
    return hit;
}

void InvertSteps(TPattern &p) {
    if (!KnownPatType(p.PatType))
        return;
    const std::int64_t max = PatTypeMax(p.PatType);
    // Mirrors each step within the type's range: in type 1 a step of 5 becomes 15.
    for (int &s : p.Steps)
        s = ToInt(max - s);
}
