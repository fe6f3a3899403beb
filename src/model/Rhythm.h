#pragma once

#include "MessageSink.h"
#include "StrLine.h"

#include <QString>
#include <array>

constexpr int RHY_LINE_START = 8;
constexpr int RHY_VAL_NUM = 32;
constexpr int NUM_OF_BEATS = 32;
constexpr int MAX_VEL = 128; // 0 rest, 1..127 velocity, 128 tie
// "<Rhym21-" .. "<Rhym40-", entry k for slot k
extern const char *const SRHYHEAD[20];

class TRhythm {
public:
    // Factory rhythm for slot Index (0..19); another Index throws std::out_of_range.
    explicit TRhythm(int Index);

    TStrLine Line;
    int Index;
    std::array<int, NUM_OF_BEATS> Beats{};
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
