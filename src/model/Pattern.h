#pragma once

#include "LineElement.h"

#include <array>

constexpr int PAT_LINE_START = 8;
constexpr int PAT_VAL_NUM = 17;
constexpr int NUM_OF_STEPS = 16;
// Step values per octave, indexed by PatType 1..3 (entry 0 unused).
constexpr int UDJUMPSIZE[4] = {0, 3, 7, 12};

// A pattern: its type and 16 steps, in one line "<Patt21-type,step 1,...,step 16>".
class TPattern : public TBarElement<TElementKind::Pattern> {
public:
    // Factory pattern for slot index (0..19); another index throws std::out_of_range.
    explicit TPattern(int index);

    int PatType = 0; // 1 chords, 2 scale, 3 chromatic
    std::array<int, NUM_OF_STEPS> Steps{};

    void BuildValList(bool silent);
    void BuildValString();
    bool CheckDataRange(bool silent);
    void SetMid() { Mid = MidOf(Steps); }
};
