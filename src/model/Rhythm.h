#pragma once

#include "LineElement.h"

#include <array>

constexpr int RHY_LINE_START = 8;
constexpr int RHY_VAL_NUM = 32;
constexpr int NUM_OF_BEATS = 32;
constexpr int MAX_VEL = 128; // 0 rest, 1..127 velocity, 128 tie

// A rhythm: 32 beats in one line "<Rhym21-beat 1,...,beat 32>".
class TRhythm : public TBarElement<TElementKind::Rhythm> {
public:
    // Factory rhythm for slot index (0..19); another index throws std::out_of_range.
    explicit TRhythm(int index);

    std::array<int, NUM_OF_BEATS> Beats{};

    void BuildValList(bool silent);
    void BuildValString();
    bool CheckDataRange(bool silent);
    void SetMid() { Mid = MidOf(Beats); }
};
