#pragma once

#include "ElementKind.h"
#include "MessageSink.h"
#include "StrLine.h"

#include <QString>
#include <array>

// What the elements of one value line share (patterns, rhythms and chord sequences): the line,
// the slot, the name and dump header, and range checking with the sink of its messages.
template <TElementKind Kind> class TLineElement {
public:
    static constexpr TElementKind KIND = Kind;

    TStrLine Line;
    int Index;
    QString Name;
    QString DumpHeader;
    bool ErrChk = false;
    TMessageSink Sink;

    // Name := the slot's default name ("Pattern 21", "Chord Sequence 5").
    void BuildName();
    // Puts the slot's header in place of everything up to the first "-" (in front of a text
    // without one).
    void ReHeadString();

protected:
    // Slot index (from 0) with a line of valNum values whose header ends at lineStart, named as
    // a new element ("Chord Seq 5") and with its kind's dump header; the text is left to the
    // kind. An index outside the kind's slots throws std::out_of_range.
    TLineElement(int index, int valNum, int lineStart);
    // The slot's line header: "<Patt21-".
    QString Head() const;
    // text to Sink, unless silent or there is no sink.
    void Tell(bool silent, const QString &text) const;
};

// Patterns and rhythms: one line of values shown as bars (steps, beats) around their middle.
template <TElementKind Kind> class TBarElement : public TLineElement<Kind> {
public:
    int Mid = 0;

protected:
    using TLineElement<Kind>::TLineElement;

    // The middle of the span of bars: (largest - smallest) / 2 + smallest, the largest counted
    // from -1 up and the smallest from 200 down.
    template <std::size_t N> static int MidOf(const std::array<int, N> &bars) {
        return MidOf(bars.data(), N);
    }
    // Repairs the count values of the line from value first on into 0..Max; each repair sends a
    // message unless silent: "Error in Pattern 3, Step:2\nThe maximum value allowed is 40, ..."
    // (unit "Step", maxWord "value"). True when something was repaired.
    bool RepairBars(int first, int count, int max, const char *unit, const char *maxWord,
                    bool silent);

private:
    static int MidOf(const int *bars, std::size_t count);
};
