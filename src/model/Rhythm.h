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
    explicit TRhythm(int Index); // factory rhythm for slot Index (0..19)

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
    void ReHeadString();
    void SetMid();
};
