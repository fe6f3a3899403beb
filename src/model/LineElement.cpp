/*
 * Implements the shared base of single-line elements and the bar checks of patterns and rhythms. A
 * TLineElement checks its slot and takes its fallback name and dump header from the kind table.
 * Repairs report through Tell, which writes only when not silent and a Sink is set. The explicit
 * instantiations at the end are the only kinds these members are built for.
 */
#include "LineElement.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

template <TElementKind Kind>
TLineElement<Kind>::TLineElement(int index, int valNum, int lineStart)
    : Line(1, valNum, lineStart), Index(index) {
    // Pattern index 20 throws "Pattern slot 20 outside 0..19".
    if (index < 0 || index >= SlotCount(Kind))
        throw std::out_of_range(std::string(KindTraits(Kind).Label) + " slot " +
                                std::to_string(index) + " outside 0.." +
                                std::to_string(SlotCount(Kind) - 1));
    // A new element starts with the fallback name ("Chord Seq 5"); BuildName later replaces it
    // with the default name ("Chord Sequence 5").
    Name = FallbackName(Kind, Index);
    DumpHeader = DumpHeaderText(Kind, Index);
}

template <TElementKind Kind> void TLineElement<Kind>::BuildName() {
    Name = DefaultName(Kind, Index);
}

template <TElementKind Kind> void TLineElement<Kind>::ReHeadString() {
    Line.ReHead(Head());
}

template <TElementKind Kind> QString TLineElement<Kind>::Head() const {
    return LineHeader(Kind, Index);
}

template <TElementKind Kind> void TLineElement<Kind>::Tell(bool silent, const QString &text) const {
    if (!silent && Sink)
        Sink(text);
}

template <TElementKind Kind>
bool TBarElement<Kind>::RepairBars(int first, int count, int max, const char *unit,
                                   const char *maxWord, bool silent) {
    // The number shown is the slot plus one, not the device number: pattern slot 0 reads "Error in
    // Pattern 1, " followed by unit.
    const QString where = QStringLiteral("Error in %1 %2, %3:")
                              .arg(KindName(Kind))
                              .arg(this->Index + 1)
                              .arg(QLatin1String(unit));
    bool repaired = false;
    // n counts from 1 for the message, while the value index is first + n - 1. Each bar is clamped
    // into 0..max, and the result tells whether any bar changed.
    for (int n = 1; n <= count; ++n) {
        int &bar = this->Line.ValAt(first + n - 1);
        if (bar > max) {
            this->Tell(silent, where + QStringLiteral("%1\nThe maximum %2 allowed is %3, but the "
                                                      "value is %4\nReseting the value to the "
                                                      "maximum allowed.")
                                           .arg(n)
                                           .arg(QLatin1String(maxWord))
                                           .arg(max)
                                           .arg(bar));
            bar = max;
            repaired = true;
        } else if (bar < 0) {
            this->Tell(silent, where + QStringLiteral("%1\nThe minimum value allowed is 0, but the "
                                                      "value is %2\nReseting the value to the "
                                                      "minimum allowed.")
                                           .arg(n)
                                           .arg(bar));
            bar = 0;
            repaired = true;
        }
    }
    return repaired;
}

// The midpoint rounds toward the smallest bar: for bars 2 and 9 the result is (9 - 2) / 2 + 2 = 5.
template <TElementKind Kind> int TBarElement<Kind>::MidOf(const int *bars, std::size_t count) {
    int largest = -1;
    int smallest = 200;
    for (std::size_t i = 0; i < count; ++i) {
        largest = std::max(largest, bars[i]);
        smallest = std::min(smallest, bars[i]);
    }
    // 64-bit difference: unchecked values may span the whole int range.
    return static_cast<int>((static_cast<std::int64_t>(largest) - smallest) / 2 + smallest);
}

// These definitions stay in this file, so only the kinds listed here link. TBarElement is built
// for patterns and rhythms only.
template class TLineElement<TElementKind::Pattern>;
template class TLineElement<TElementKind::Rhythm>;
template class TLineElement<TElementKind::ChordSeq>;
template class TBarElement<TElementKind::Pattern>;
template class TBarElement<TElementKind::Rhythm>;
