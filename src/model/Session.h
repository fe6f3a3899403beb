#pragma once

#include "ChordSeq.h"
#include "MessageSink.h"
#include "Pattern.h"
#include "Preset.h"
#include "Rhythm.h"

#include <vector>

constexpr int PRESET_NUM = 8;
constexpr int PATTERN_NUM = 20;
constexpr int RHYTHM_NUM = 20;
constexpr int CHORDSEQ_NUM = 5;
constexpr int MAX_PRESET = 7;
constexpr int MAX_PATTERN = 19;
constexpr int MAX_RHYTHM = 19;
constexpr int MAX_CHORDSEQ = 4;
constexpr bool SEND_IT = true;

// One whole session: 8 presets, 20 patterns, 20 rhythms, 5 chord sequences in fixed slots, plus
// scratch elements for swapping and the edit copies of the pattern and rhythm under edit.
class TSession {
public:
    TSession();

    std::vector<TPreset> Presets;     // 0..7
    std::vector<TPattern> Patterns;   // 0..19
    std::vector<TRhythm> Rhythms;     // 0..19
    std::vector<TChordSeq> ChordSeqs; // 0..4
    TPreset TempPreset{0};
    TPattern TempPattern{0};
    TRhythm TempRhythm{0};
    TChordSeq TempChordSeq{0};
    TPattern OrigPattern{0};
    TRhythm OrigRhythm{0};

    void BuildNames();
    void SetErrChk(bool On);
    // Range messages of every slot element go to Sink. The scratch elements and edit copies
    // never check, so they need none.
    void SetMessageSink(const TMessageSink &Sink);

    // Takes every slot element of Src whole: lines with their values, names, dump headers and
    // what is derived from the values. Each element keeps its own ErrChk and Sink; the scratch
    // elements and the edit copies are left alone. How a read that was checked in a session of
    // its own replaces the live one.
    void TakeContent(const TSession &Src);

    void CopyTo(const TPreset &Src, TPreset &Dst);
    void CopyTo(const TPattern &Src, TPattern &Dst);
    void CopyTo(const TRhythm &Src, TRhythm &Dst);
    void CopyTo(const TChordSeq &Src, TChordSeq &Dst);
    // Text, LineNum, ValNum and LineStart; Values are only resized to the new ValNum.
    static void CopyLine(const TStrLine &Src, TStrLine &Dst);
    void SwapTo(TPreset &A, TPreset &B);
    void SwapTo(TPattern &A, TPattern &B);
    void SwapTo(TRhythm &A, TRhythm &B);
    void SwapTo(TChordSeq &A, TChordSeq &B);

    void BuildSessionValues(bool Silent);
    void BuildPresetValues(bool Silent);
    void BuildPatternsValues(bool Silent);
    void BuildRhythmsValues(bool Silent);
    void BuildChordsValues(bool Silent);
    void BuildSessionStrings(bool Flag);
    void BuildPresetStrings(bool Flag);
    void BuildPatternsStrings(bool Flag);
    void BuildRhythmsStrings(bool Flag);
    void BuildChordsStrings(bool Flag);
};
