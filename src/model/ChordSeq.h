#pragma once

#include "LineElement.h"

#include <array>

constexpr int CHORDSEQ_LINE_START = 7;
constexpr int CHORDSEQ_VAL_NUM = 106;
constexpr int MAX_SECTIONS = 7; // highest song-structure index
constexpr int MAX_CHANGES = 5;  // highest chord-change index
constexpr int SEC_BEAT = 0, SEC_DEGREE = 1, SEC_TYPE = 2, SEC_KEY = 3, SEC_MODE = 4;
// Minimum and maximum of each of the 106 values, and their span.
extern const int SEQDATAMINMAX[CHORDSEQ_VAL_NUM][2];
extern const int SEQDATARANGE[CHORDSEQ_VAL_NUM];

struct TChordChange {
    explicit TChordChange(int index = 0) : Index(index) {}
    int Index;
    int Beat = 0, Degree = 0, ChordType = 0, Key = 0, Mode = 0;
};

struct TSection {
    explicit TSection(int index = 0);
    int Index;
    std::array<TChordChange, MAX_CHANGES + 1> Changes;
};

struct TSectionRepeat {
    explicit TSectionRepeat(int index = 0) : Index(index) {}
    int Index;
    int Section = 0, Repeat = 0;
};

class TChordSeq : public TLineElement<TElementKind::ChordSeq> {
public:
    // Factory chord sequence for slot index (0..4), text headed "<CSeq1-" whatever the slot;
    // another index throws std::out_of_range.
    explicit TChordSeq(int index);

    std::array<TSectionRepeat, MAX_SECTIONS + 1> Repeats;
    std::array<TSection, 3> Sections;

    void BuildValList(bool silent);
    void BuildValString();
    // Copies 30 values from start on into the section's changes; returns start + 30.
    // A start that leaves no room for 30 values throws std::out_of_range.
    int BuildSection(int start, TSection &section);
    // Copies the section's changes into the 30 values from start on; returns start + 30.
    int SendSection(int start, const TSection &section);
    bool CheckDataRange(bool silent);
};
