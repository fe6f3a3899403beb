#include "Session.h"

#include <algorithm>

TSession::TSession() {
    Presets.reserve(PRESET_NUM);
    for (int k = 0; k <= MAX_PRESET; ++k)
        Presets.emplace_back(k);
    Patterns.reserve(PATTERN_NUM);
    for (int k = 0; k <= MAX_PATTERN; ++k)
        Patterns.emplace_back(k);
    Rhythms.reserve(RHYTHM_NUM);
    for (int k = 0; k <= MAX_RHYTHM; ++k)
        Rhythms.emplace_back(k);
    ChordSeqs.reserve(CHORDSEQ_NUM);
    for (int k = 0; k <= MAX_CHORDSEQ; ++k)
        ChordSeqs.emplace_back(k);
    BuildNames();
}

void TSession::BuildNames() {
    for (auto &e : Presets)
        e.BuildName();
    for (auto &e : Patterns)
        e.BuildName();
    for (auto &e : Rhythms)
        e.BuildName();
    for (auto &e : ChordSeqs)
        e.BuildName();
}

void TSession::SetErrChk(bool On) {
    for (auto &e : Presets)
        e.ErrChk = On;
    for (auto &e : Patterns)
        e.ErrChk = On;
    for (auto &e : Rhythms)
        e.ErrChk = On;
    for (auto &e : ChordSeqs)
        e.ErrChk = On;
}

void TSession::SetMessageSink(const TMessageSink &Sink) {
    for (auto &e : Presets)
        e.Sink = Sink;
    for (auto &e : Patterns)
        e.Sink = Sink;
    for (auto &e : Rhythms)
        e.Sink = Sink;
    for (auto &e : ChordSeqs)
        e.Sink = Sink;
}

namespace {

template <class Element>
void TakeElements(const std::vector<Element> &src, std::vector<Element> &dst) {
    for (std::size_t i = 0; i < dst.size() && i < src.size(); ++i) {
        const bool errChk = dst[i].ErrChk;
        TMessageSink sink = std::move(dst[i].Sink);
        dst[i] = src[i];
        dst[i].ErrChk = errChk;
        dst[i].Sink = std::move(sink);
    }
}

} // namespace

void TSession::TakeContent(const TSession &Src) {
    TakeElements(Src.Presets, Presets);
    TakeElements(Src.Patterns, Patterns);
    TakeElements(Src.Rhythms, Rhythms);
    TakeElements(Src.ChordSeqs, ChordSeqs);
}

void TSession::CopyLine(const TStrLine &Src, TStrLine &Dst) {
    Dst.Text = Src.Text;
    Dst.LineNum = Src.LineNum;
    Dst.ValNum = Src.ValNum;
    Dst.LineStart = Src.LineStart;
    Dst.FitValues(); // the values themselves are not copied; the next parse fills them
}

// A copy takes lines, name and dump header; the destination keeps its Index, ErrChk and Sink and
// re-derives everything else from the copied text, repairing silently.
void TSession::CopyTo(const TPreset &Src, TPreset &Dst) {
    const std::size_t n = std::min(Src.Lines.size(), Dst.Lines.size());
    for (std::size_t i = 0; i < n; ++i)
        CopyLine(Src.Lines[i], Dst.Lines[i]);
    Dst.Name = Src.Name;
    Dst.DumpHeader = Src.DumpHeader;
    Dst.BuildValList(true);
}

void TSession::CopyTo(const TPattern &Src, TPattern &Dst) {
    CopyLine(Src.Line, Dst.Line);
    Dst.Name = Src.Name;
    Dst.DumpHeader = Src.DumpHeader;
    Dst.BuildValList(true);
    Dst.SetMid();
}

void TSession::CopyTo(const TRhythm &Src, TRhythm &Dst) {
    CopyLine(Src.Line, Dst.Line);
    Dst.Name = Src.Name;
    Dst.DumpHeader = Src.DumpHeader;
    Dst.BuildValList(true);
    Dst.SetMid();
}

void TSession::CopyTo(const TChordSeq &Src, TChordSeq &Dst) {
    CopyLine(Src.Line, Dst.Line);
    Dst.Name = Src.Name;
    Dst.DumpHeader = Src.DumpHeader;
    Dst.BuildValList(true);
}

void TSession::SwapTo(TPreset &A, TPreset &B) {
    CopyTo(A, TempPreset);
    CopyTo(B, A);
    CopyTo(TempPreset, B);
}

void TSession::SwapTo(TPattern &A, TPattern &B) {
    CopyTo(A, TempPattern);
    CopyTo(B, A);
    CopyTo(TempPattern, B);
}

void TSession::SwapTo(TRhythm &A, TRhythm &B) {
    CopyTo(A, TempRhythm);
    CopyTo(B, A);
    CopyTo(TempRhythm, B);
}

void TSession::SwapTo(TChordSeq &A, TChordSeq &B) {
    CopyTo(A, TempChordSeq);
    CopyTo(B, A);
    CopyTo(TempChordSeq, B);
}

void TSession::BuildSessionValues(bool Silent) {
    BuildPresetValues(Silent);
    BuildPatternsValues(Silent);
    BuildRhythmsValues(Silent);
    BuildChordsValues(Silent);
}

void TSession::BuildPresetValues(bool Silent) {
    for (auto &e : Presets)
        e.BuildValList(Silent);
}

void TSession::BuildPatternsValues(bool Silent) {
    for (auto &e : Patterns)
        e.BuildValList(Silent);
}

void TSession::BuildRhythmsValues(bool Silent) {
    for (auto &e : Rhythms)
        e.BuildValList(Silent);
}

void TSession::BuildChordsValues(bool Silent) {
    for (auto &e : ChordSeqs)
        e.BuildValList(Silent);
}

void TSession::BuildSessionStrings(bool Flag) {
    BuildPresetStrings(Flag);
    BuildPatternsStrings(Flag);
    BuildRhythmsStrings(Flag);
    BuildChordsStrings(Flag);
}

void TSession::BuildPresetStrings(bool Flag) {
    for (auto &e : Presets)
        e.BuildValString(Flag);
}

void TSession::BuildPatternsStrings(bool Flag) {
    for (auto &e : Patterns)
        e.BuildValString(Flag);
}

void TSession::BuildRhythmsStrings(bool Flag) {
    for (auto &e : Rhythms)
        e.BuildValString(Flag);
}

void TSession::BuildChordsStrings(bool Flag) {
    for (auto &e : ChordSeqs)
        e.BuildValString(Flag);
}
