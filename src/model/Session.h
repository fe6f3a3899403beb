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

// Calls Visit with TElementType of kind's element type and returns what it returns.
template <class Visit> decltype(auto) WithElementType(TElementKind kind, Visit &&v) {
    switch (kind) {
    case TElementKind::Preset:
        return v(TElementType<TPreset>{});
    case TElementKind::Pattern:
        return v(TElementType<TPattern>{});
    case TElementKind::Rhythm:
        return v(TElementType<TRhythm>{});
    case TElementKind::ChordSeq:
        break;
    }
    return v(TElementType<TChordSeq>{});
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
    template <class Visit> decltype(auto) ForKind(TElementKind kind, Visit &&v);
    template <class Visit> decltype(auto) ForKind(TElementKind kind, Visit &&v) const;
    // Calls Visit(Kind, elements) for every kind, presets first.
    template <class Visit> void ForEachKind(Visit &&v);
    template <class Visit> void ForEachKind(Visit &&v) const;

    void BuildNames();
    void SetErrChk(bool on);
    // Range messages of every slot element go to sink. The scratch elements and edit copies
    // never check, so they need none.
    void SetMessageSink(const TMessageSink &sink);

    // Takes every slot element of src whole: lines with their values, names, dump headers and
    // what is derived from the values. Each element keeps its own ErrChk and Sink; the scratch
    // elements and the edit copies are left alone. How a read that was checked in a session of
    // its own replaces the live one.
    void TakeContent(const TSession &src);

    // dst takes src's lines, name and dump header, also across sessions; it keeps its Index,
    // ErrChk and Sink and re-derives everything else from the copied text, repairing silently.
    template <class Element> void CopyTo(const Element &src, Element &dst);
    // Text, LineNum, ValNum and LineStart; Values are only resized to the new ValNum.
    static void CopyLine(const TStrLine &src, TStrLine &dst);
    // Exchanges the contents of a and b through the scratch element of their kind.
    template <class Element> void SwapTo(Element &a, Element &b);
    // The same between two slots of kind of this session.
    void CopySlot(TElementKind kind, int source, int target);
    void SwapSlots(TElementKind kind, int a, int b);

    // BuildValList(silent) on every slot element, presets first, index 0 first in each kind;
    // BuildValues the same for one kind.
    void BuildSessionValues(bool silent);
    void BuildValues(TElementKind kind, bool silent);
    // BuildValString on every slot element; BuildStrings on those of one kind.
    void BuildSessionStrings();
    void BuildStrings(TElementKind kind);
    // BuildValString on the slot of kind.
    void BuildElementString(TElementKind kind, int slot);
    // The text of the slot's value line; empty for a preset, which has ten lines.
    QString LineText(TElementKind kind, int slot) const;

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

template <class Visit> decltype(auto) TSession::ForKind(TElementKind kind, Visit &&v) {
    return WithElementType(kind, [this, &v](auto type) -> decltype(auto) {
        return v(ListOf<typename decltype(type)::Element>());
    });
}

template <class Visit> decltype(auto) TSession::ForKind(TElementKind kind, Visit &&v) const {
    return const_cast<TSession *>(this)->ForKind(
        kind, [&v](auto &elements) -> decltype(auto) { return v(std::as_const(elements)); });
}

template <class Visit> void TSession::ForEachKind(Visit &&v) {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        ForKind(kind, [&](auto &elements) { v(kind, elements); });
}

template <class Visit> void TSession::ForEachKind(Visit &&v) const {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        ForKind(kind, [&](const auto &elements) { v(kind, elements); });
}

template <class Element> void TSession::CopyTo(const Element &src, Element &dst) {
    if constexpr (std::is_same_v<Element, TPreset>) {
        const std::size_t n = std::min(src.Lines.size(), dst.Lines.size());
        for (std::size_t i = 0; i < n; ++i)
            CopyLine(src.Lines[i], dst.Lines[i]);
    } else {
        CopyLine(src.Line, dst.Line);
    }
    dst.Name = src.Name;
    dst.DumpHeader = src.DumpHeader;
    dst.BuildValList(true);
    if constexpr (std::is_same_v<Element, TPattern> || std::is_same_v<Element, TRhythm>)
        dst.SetMid();
}

template <class Element> void TSession::SwapTo(Element &a, Element &b) {
    Element &temp = Scratch<Element>();
    CopyTo(a, temp);
    CopyTo(b, a);
    CopyTo(temp, b);
}
