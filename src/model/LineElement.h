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
    // Slot Index (from 0) with a line of ValNum values whose header ends at LineStart, named as
    // a new element ("Chord Seq 5") and with its kind's dump header; the text is left to the
    // kind. An Index outside the kind's slots throws std::out_of_range.
    TLineElement(int Index, int ValNum, int LineStart);
    // The slot's line header: "<Patt21-".
    QString Head() const;
    // Text to Sink, unless Silent or there is no sink.
    void Tell(bool Silent, const QString &Text) const;
};

// Patterns and rhythms: one line of values shown as bars (steps, beats) around their middle.
template <TElementKind Kind> class TBarElement : public TLineElement<Kind> {
public:
    int Mid = 0;

protected:
    using TLineElement<Kind>::TLineElement;

    // The middle of the span of Bars: (largest - smallest) / 2 + smallest, the largest counted
    // from -1 up and the smallest from 200 down.
    template <std::size_t N> static int MidOf(const std::array<int, N> &Bars) {
        return MidOf(Bars.data(), N);
    }
    // Repairs the Count values of the line from value First on into 0..Max; each repair sends a
    // message unless Silent: "Error in Pattern 3, Step:2\nThe maximum value allowed is 40, ..."
    // (Unit "Step", MaxWord "value"). True when something was repaired.
    bool RepairBars(int First, int Count, int Max, const char *Unit, const char *MaxWord,
                    bool Silent);

private:
    static int MidOf(const int *Bars, std::size_t Count);
};
