#pragma once

#include "MessageSink.h"
#include "StrLine.h"

#include <QString>
#include <array>

constexpr int PAT_LINE_START = 8;
constexpr int PAT_VAL_NUM = 17;
constexpr int NUM_OF_STEPS = 16;
// "<Patt21-" .. "<Patt40-", entry k for slot k
extern const char *const SPATHEAD[20];
// Step values per octave, indexed by PatType 1..3 (entry 0 unused).
constexpr int UDJUMPSIZE[4] = {0, 3, 7, 12};

class TPattern {
public:
    // Factory pattern for slot Index (0..19); another Index throws std::out_of_range.
    explicit TPattern(int Index);

    TStrLine Line;
    int Index;
    int PatType = 0; // 1 chords, 2 scale, 3 chromatic
    std::array<int, NUM_OF_STEPS> Steps{};
    int Mid = 0;
    QString Name;
    QString DumpHeader;
    bool ErrChk = false;
    TMessageSink Sink;

    void BuildName();
    void BuildValList(bool Silent);
    void BuildValString(bool Flag = false);
    bool CheckDataRange(bool Silent);
    // Puts the slot's header in place of everything up to the first "-" (in front of a text
    // without one).
    void ReHeadString();
    void SetMid();
};
