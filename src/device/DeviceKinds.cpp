/*
 * Looks up each element kind's fixed row of request, names, count and first device number, and
 * builds an element's name from its kind and number.
 */
#include "DeviceKinds.h"

#include "LinkResults.h"
#include "Session.h"

const TKindInfo &InfoOf(TElementKind kind) {
    static const TKindInfo KINDS[] = {
        {"<a>", "Presets", "Getting Presets", PRESET_NUM, 1},
        {"<b>", "Patterns", "Getting Patterns", PATTERN_NUM, 21},
        {"<c>", "Rhythms", "Getting Rhythms", RHYTHM_NUM, 21},
        {"<d>", "Chord Sequences", "Getting Sequences", CHORDSEQ_NUM, 1},
    };
    // The row is picked by the kind's enum value, so the rows must stay in the order of the kinds.
    return KINDS[static_cast<int>(kind)];
}

int SessionElementCount() {
    return PRESET_NUM + PATTERN_NUM + RHYTHM_NUM + CHORDSEQ_NUM;
}

QString ElementName(TElementKind kind, int number) {
    return KindName(kind) + QLatin1Char(' ') + QString::number(number);
}
