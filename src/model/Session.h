#pragma once

#include "ChordSeq.h"
#include "ElementKind.h"
#include "MessageSink.h"
#include "Pattern.h"
#include "Preset.h"
#include "Rhythm.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

constexpr int PRESET_NUM = SlotCount(TElementKind::Preset);
constexpr int PATTERN_NUM = SlotCount(TElementKind::Pattern);
constexpr int RHYTHM_NUM = SlotCount(TElementKind::Rhythm);
constexpr int CHORDSEQ_NUM = SlotCount(TElementKind::ChordSeq);
constexpr int MAX_PRESET = PRESET_NUM - 1;
constexpr int MAX_PATTERN = PATTERN_NUM - 1;
constexpr int MAX_RHYTHM = RHYTHM_NUM - 1;
constexpr int MAX_CHORDSEQ = CHORDSEQ_NUM - 1;
constexpr bool SEND_IT = true;

// The element type of a kind, as a value: TElementType<TPattern>{}.
template <class ElementType> struct TElementType { using Element = ElementType; };

// Calls Visit with TElementType of Kind's element type and returns what it returns.
template <class Visit> decltype(auto) WithElementType(TElementKind Kind, Visit &&V) {
    switch (Kind) {
    case TElementKind::Preset:
        return V(TElementType<TPreset>{});
    case TElementKind::Pattern:
        return V(TElementType<TPattern>{});
    case TElementKind::Rhythm:
        return V(TElementType<TRhythm>{});
    case TElementKind::ChordSeq:
        break;
    }
    return V(TElementType<TChordSeq>{});
}

// A list of elements of each kind; ListOf<Element>() is the list of one element type
// (Element::KIND names its kind).
struct TElementLists {
    std::vector<TPreset> Presets;
    std::vector<TPattern> Patterns;
    std::vector<TRhythm> Rhythms;
    std::vector<TChordSeq> ChordSeqs;

    template <class Element> std::vector<Element> &ListOf();
    template <class Element> const std::vector<Element> &ListOf() const {
        return const_cast<TElementLists *>(this)->ListOf<Element>();
    }
};

template <> inline std::vector<TPreset> &TElementLists::ListOf<TPreset>() {
    return Presets;
}
template <> inline std::vector<TPattern> &TElementLists::ListOf<TPattern>() {
    return Patterns;
}
template <> inline std::vector<TRhythm> &TElementLists::ListOf<TRhythm>() {
    return Rhythms;
}
template <> inline std::vector<TChordSeq> &TElementLists::ListOf<TChordSeq>() {
    return ChordSeqs;
}

// One whole session: its lists are the slots of each kind, presets 0..7, patterns and rhythms
// 0..19, chord sequences 0..4, each slot filled by copying content, never by moving elements.
// Beside them: scratch elements for swapping and the edit copies of the pattern and rhythm under
// edit.
class TSession : public TElementLists {
public:
    TSession();

    TPreset TempPreset{0};
    TPattern TempPattern{0};
    TRhythm TempRhythm{0};
    TChordSeq TempChordSeq{0};
    TPattern OrigPattern{0};
    TRhythm OrigRhythm{0};

    // Calls Visit with the slot elements of Kind (the std::vector of its element type) and
    // returns what it returns.
    template <class Visit> decltype(auto) ForKind(TElementKind Kind, Visit &&V);
    template <class Visit> decltype(auto) ForKind(TElementKind Kind, Visit &&V) const;
    // Calls Visit(Kind, elements) for every kind, presets first.
    template <class Visit> void ForEachKind(Visit &&V);
    template <class Visit> void ForEachKind(Visit &&V) const;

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

    // Dst takes Src's lines, name and dump header, also across sessions; it keeps its Index,
    // ErrChk and Sink and re-derives everything else from the copied text, repairing silently.
    template <class Element> void CopyTo(const Element &Src, Element &Dst);
    // Text, LineNum, ValNum and LineStart; Values are only resized to the new ValNum.
    static void CopyLine(const TStrLine &Src, TStrLine &Dst);
    // Exchanges the contents of A and B through the scratch element of their kind.
    template <class Element> void SwapTo(Element &A, Element &B);
    // The same between two slots of Kind of this session.
    void CopySlot(TElementKind Kind, int Source, int Target);
    void SwapSlots(TElementKind Kind, int A, int B);

    // BuildValList(Silent) on every slot element, presets first, index 0 first in each kind;
    // BuildValues the same for one kind.
    void BuildSessionValues(bool Silent);
    void BuildValues(TElementKind Kind, bool Silent);
    // BuildValString on every slot element; BuildStrings on those of one kind.
    void BuildSessionStrings();
    void BuildStrings(TElementKind Kind);
    // BuildValString on slot Slot of Kind.
    void BuildElementString(TElementKind Kind, int Slot);
    // The text of slot Slot's value line; empty for a preset, which has ten lines.
    QString LineText(TElementKind Kind, int Slot) const;

private:
    template <class Element> Element &Scratch();
};

template <> inline TPreset &TSession::Scratch<TPreset>() {
    return TempPreset;
}
template <> inline TPattern &TSession::Scratch<TPattern>() {
    return TempPattern;
}
template <> inline TRhythm &TSession::Scratch<TRhythm>() {
    return TempRhythm;
}
template <> inline TChordSeq &TSession::Scratch<TChordSeq>() {
    return TempChordSeq;
}

template <class Visit> decltype(auto) TSession::ForKind(TElementKind Kind, Visit &&V) {
    return WithElementType(Kind, [this, &V](auto Type) -> decltype(auto) {
        return V(ListOf<typename decltype(Type)::Element>());
    });
}

template <class Visit> decltype(auto) TSession::ForKind(TElementKind Kind, Visit &&V) const {
    return const_cast<TSession *>(this)->ForKind(
        Kind, [&V](auto &Elements) -> decltype(auto) { return V(std::as_const(Elements)); });
}

template <class Visit> void TSession::ForEachKind(Visit &&V) {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        ForKind(kind, [&](auto &Elements) { V(kind, Elements); });
}

template <class Visit> void TSession::ForEachKind(Visit &&V) const {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        ForKind(kind, [&](const auto &Elements) { V(kind, Elements); });
}

template <class Element> void TSession::CopyTo(const Element &Src, Element &Dst) {
    if constexpr (std::is_same_v<Element, TPreset>) {
        const std::size_t n = std::min(Src.Lines.size(), Dst.Lines.size());
        for (std::size_t i = 0; i < n; ++i)
            CopyLine(Src.Lines[i], Dst.Lines[i]);
    } else {
        CopyLine(Src.Line, Dst.Line);
    }
    Dst.Name = Src.Name;
    Dst.DumpHeader = Src.DumpHeader;
    Dst.BuildValList(true);
    if constexpr (std::is_same_v<Element, TPattern> || std::is_same_v<Element, TRhythm>)
        Dst.SetMid();
}

template <class Element> void TSession::SwapTo(Element &A, Element &B) {
    Element &temp = Scratch<Element>();
    CopyTo(A, temp);
    CopyTo(B, A);
    CopyTo(temp, B);
}
