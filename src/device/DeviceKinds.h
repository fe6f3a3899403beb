#pragma once

#include "ElementKind.h"

#include <QString>

// What the link needs to know of each kind of element: its dump request, its names in messages
// and status lines, how many the device holds and the device number of the first.
struct TKindInfo {
    const char *Request; // the dump request: "<a>" to "<d>"
    const char *What;    // the data's name in messages, also its plural name
    const char *Status;  // the status line while it is fetched
    int Count;
    int FirstNumber;
};

const TKindInfo &InfoOf(TElementKind kind);

// The four kinds in the order of a fetch and of a whole-session send.
inline constexpr TElementKind ALL_ELEMENT_KINDS[] = {TElementKind::Preset, TElementKind::Pattern,
                                                     TElementKind::Rhythm, TElementKind::ChordSeq};

// Elements of a whole session: 53.
int SessionElementCount();

// "Preset 3", "Pattern 27", "Sequence 1": the element of kind with device number number.
QString ElementName(TElementKind kind, int number);
