#pragma once

#include "Pattern.h"
#include "Rhythm.h"

#include <QString>
#include <array>
#include <cstdint>
#include <random>

// The pattern and rhythm randomiser without its widgets: the lower and upper limits with the
// rules of their clicks and wheel turns, and the draws that fill a pattern's steps or a
// rhythm's beats between them.

// A source of uniform whole numbers.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    // One of the k + 1 numbers 0..K, each equally likely (0 for k <= 0).
    virtual int Uniform(int k) = 0;
};

// The program's source: seeded once, from the clock unless a seed is given, so that quick
// clicks never repeat a draw.
class TSeededRandom : public TRandomSource {
public:
    TSeededRandom();
    explicit TSeededRandom(std::uint64_t seed);
    int Uniform(int k) override;

private:
    std::mt19937_64 Engine;
};

// Which editor a set of limits belongs to.
enum class TRandTarget { Pattern, Rhythm };

// The lower and upper limits of one editor. A limit is shown as a whole number, either bare
// (as designed and after a Shift-click) or with one blank on each side (after every other
// change); Text gives what its label shows.
class TRandomLimits {
public:
    explicit TRandomLimits(TRandTarget target);

    TRandTarget Target() const { return Owner; }
    int Lower() const { return Low.Value; }
    int Upper() const { return High.Value; }
    QString Text(bool lower) const { return (lower ? Low : High).Text(); }

    // The highest value a limit may take: patType * 20 for a pattern (60 for a type outside
    // 1..3), 128 for a rhythm.
    int Top(int patType) const;
    // The Control step: patType * 3 for a pattern (3 outside 1..3), 10 for a rhythm.
    int JumpStep(int patType) const;

    // Moves a limit by delta steps (1, or JumpStep with control), keeping
    // 0 <= lower <= upper <= Top.
    void Change(bool lower, int delta, bool control, int patType);
    // Shift+click: a lower limit to "0", the rhythm's upper to "128", the pattern's to its Top.
    void ShiftReset(bool lower, int patType);
    // "Min" and "Max": the lower limit to " 0 ", the pattern's upper to " Top ", the rhythm's
    // upper to " 127 ". The lower limit never stays above the upper one.
    void MaxMinClick(bool lower, int patType);
    // The pattern's type changed: both limits rescaled like the steps (" n ").
    void Rescale(int oldType, int newType);
    // Brings limits that were set for another pattern within this one's Top (the lower one no
    // higher than the upper one); true when a limit changed.
    bool Clamp(int patType);

private:
    struct TLimit {
        int Value = 0;
        bool Padded = false;
        QString Text() const;
        void Set(int v) {
            Value = v;
            Padded = true;
        }
    };

    TRandTarget Owner;
    TLimit Low;
    TLimit High;
};

// Every step becomes lower + Uniform(upper - lower).
void RandomiseSteps(std::array<int, NUM_OF_STEPS> &steps, int lower, int upper,
                    TRandomSource &random);

// Every beat: a first draw f = lower + Uniform(upper - lower); f = upper gives a tie (128),
// f = lower a rest (0), anything else a second, independent draw between the limits.
void RandomiseBeats(std::array<int, NUM_OF_BEATS> &beats, int lower, int upper,
                    TRandomSource &random);
