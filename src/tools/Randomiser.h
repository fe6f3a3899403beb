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
    // One of the K + 1 numbers 0..K, each equally likely (0 for K <= 0).
    virtual int Uniform(int K) = 0;
};

// The program's source: seeded once, from the clock unless a seed is given, so that quick
// clicks never repeat a draw.
class TSeededRandom : public TRandomSource {
public:
    TSeededRandom();
    explicit TSeededRandom(std::uint64_t Seed);
    int Uniform(int K) override;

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
    explicit TRandomLimits(TRandTarget Target);

    TRandTarget Target() const { return Owner; }
    int Lower() const { return Low.Value; }
    int Upper() const { return High.Value; }
    QString Text(bool Lower) const { return (Lower ? Low : High).Text(); }

    // The highest value a limit may take: PatType * 20 for a pattern (60 for a type outside
    // 1..3), 128 for a rhythm.
    int Top(int PatType) const;
    // The Control step: PatType * 3 for a pattern (3 outside 1..3), 10 for a rhythm.
    int JumpStep(int PatType) const;

    // Moves a limit by Delta steps (1, or JumpStep with Control), keeping
    // 0 <= lower <= upper <= Top.
    void Change(bool Lower, int Delta, bool Control, int PatType);
    // Shift+click: a lower limit to "0", the rhythm's upper to "128", the pattern's to its Top.
    void ShiftReset(bool Lower, int PatType);
    // "Min" and "Max": the lower limit to " 0 ", the pattern's upper to " Top ", the rhythm's
    // upper to " 127 ". The lower limit never stays above the upper one.
    void MaxMinClick(bool Lower, int PatType);
    // The pattern's type changed: both limits rescaled like the steps (" n ").
    void Rescale(int OldType, int NewType);
    // Brings limits that were set for another pattern within this one's Top (the lower one no
    // higher than the upper one); true when a limit changed.
    bool Clamp(int PatType);

private:
    struct TLimit {
        int Value = 0;
        bool Padded = false;
        QString Text() const;
        void Set(int V) {
            Value = V;
            Padded = true;
        }
    };

    TRandTarget Owner;
    TLimit Low;
    TLimit High;
};

// Every step becomes Lower + Uniform(Upper - Lower).
void RandomiseSteps(std::array<int, NUM_OF_STEPS> &Steps, int Lower, int Upper,
                    TRandomSource &Random);

// Every beat: a first draw f = Lower + Uniform(Upper - Lower); f = Upper gives a tie (128),
// f = Lower a rest (0), anything else a second, independent draw between the limits.
void RandomiseBeats(std::array<int, NUM_OF_BEATS> &Beats, int Lower, int Upper,
                    TRandomSource &Random);
