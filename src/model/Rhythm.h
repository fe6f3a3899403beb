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
    // Factory rhythm for slot Index (0..19); another Index throws std::out_of_range.
    explicit TRhythm(int Index);

    std::array<int, NUM_OF_BEATS> Beats{};

    void BuildValList(bool Silent);
    void BuildValString();
    bool CheckDataRange(bool Silent);
    void SetMid() { Mid = MidOf(Beats); }
};
