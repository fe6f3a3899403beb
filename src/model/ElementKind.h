#pragma once

#include <QString>
#include <optional>

// The four kinds of session element: presets, patterns, rhythms and chord sequences.
enum class TElementKind { Preset, Pattern, Rhythm, ChordSeq };

// The four kinds in the order of a session file, a fetch and a whole-session send.
inline constexpr TElementKind ALL_ELEMENT_KINDS[] = {TElementKind::Preset, TElementKind::Pattern,
                                                     TElementKind::Rhythm, TElementKind::ChordSeq};
inline constexpr int ELEMENT_KIND_COUNT = 4;

// Everything the program knows of a kind apart from its values: how many a session holds, how
// the device numbers them, and the texts every layer writes about them. The one place for these
// facts; everything else reads them through KindTraits or the functions below.
struct TKindTraits {
    int Count;              // slots of a session
    int FirstNumber;        // the device's number of slot 0
    int NumberDigits;       // least digits of that number in line headers and store commands
    const char *Label;      // "Pattern": "Pattern 23" in lists, runs, status lines and messages
    const char *Plural;     // "Chord Sequences": the fetched data in messages
    const char *Key;        // "chordseq": the library's and the command line's word for the kind
    const char *NamePrefix; // default names: "Chord Sequence " + number
    const char *FallbackPrefix; // a new element's and a blank name's: "Chord Seq " + number
    const char *Request;        // the dump request: "<a>" to "<d>"
    const char *FetchStatus;    // the status line while the kind is fetched
    const char *DumpHeader;     // the dump's header line; a preset's carries its number
    const char *LineHead;       // a value line's header before the number: "<Patt" of "<Patt23-"
    const char *StoreHead;      // the store command before the number: "<STRPatt" of "<STRPatt23>"
};

// clang-format off
inline constexpr TKindTraits KIND_TRAITS[ELEMENT_KIND_COUNT] = {
    {8, 1, 1, "Preset", "Presets", "preset", "Preset ", "Preset ", "<a>", "Getting Presets",
     "Dump RAW Preset:", "<PreL", "<STRPre"},
    {20, 21, 2, "Pattern", "Patterns", "pattern", "Pattern ", "Pattern ", "<b>",
     "Getting Patterns", "Dump Patterns:", "<Patt", "<STRPatt"},
    {20, 21, 2, "Rhythm", "Rhythms", "rhythm", "Rhythm ", "Rhythm ", "<c>", "Getting Rhythms",
     "Dump Rhythm:", "<Rhym", "<STRRhym"},
    {5, 1, 1, "Sequence", "Chord Sequences", "chordseq", "Chord Sequence ", "Chord Seq ", "<d>",
     "Getting Sequences", "Dump Chord Sequence:", "<CSeq", "<STRCSeq"},
};
// clang-format on

constexpr const TKindTraits &KindTraits(TElementKind kind) {
    return KIND_TRAITS[static_cast<int>(kind)];
}

// Thin reads of the table.
constexpr int SlotCount(TElementKind kind) {
    return KindTraits(kind).Count;
}
constexpr int FirstDeviceNumber(TElementKind kind) {
    return KindTraits(kind).FirstNumber;
}
// The device's number of slot: 1 to 8 for presets, 21 to 40 for patterns and rhythms.
constexpr int DeviceNumber(TElementKind kind, int slot) {
    return KindTraits(kind).FirstNumber + slot;
}
// Slots of a whole session: 53.
constexpr int SessionElementCount() {
    int n = 0;
    for (const TKindTraits &t : KIND_TRAITS)
        n += t.Count;
    return n;
}

// number as the device writes it in line headers and store commands: "23", "4" ("04" with
// minDigits 2).
QString NumberText(TElementKind kind, int number, int minDigits = 0);

// "Preset", "Pattern", "Rhythm", "Sequence".
QString KindName(TElementKind kind);
// "Preset 3", "Pattern 27", "Sequence 1": the element of kind with device number number.
QString ElementName(TElementKind kind, int number);
// The same for slot Slot (from 0): "Pattern 21" for slot 0.
QString ElementLabel(TElementKind kind, int slot);
// The name BuildName gives the slot: "Pattern 21", "Chord Sequence 5".
QString DefaultName(TElementKind kind, int slot);
// The name of a new element and of a blank name in a file: "Pattern 21", "Chord Seq 5".
QString FallbackName(TElementKind kind, int slot);
// The header line of the kind's dump, as the slot's element keeps it: "Dump Patterns:",
// "Dump RAW Preset:3".
QString DumpHeaderText(TElementKind kind, int slot);
// The header of the slot's value line: "<Patt21-", "<CSeq5-". Not for presets, whose ten
// lines are headed by their line numbers.
QString LineHeader(TElementKind kind, int slot);
// The command that stores the device's buffer as element number of kind: "<STRPatt23>",
// "<STRCSeq4>", "<STRPre1>" ("<STRPre01>" with minDigits 2).
QString StoreCommand(TElementKind kind, int number, int minDigits = 0);

// The names of the kinds as zyrn-cli and the library's JSON write them: "preset", "pattern",
// "rhythm", "chordseq".
QString KindKey(TElementKind kind);
// A kind from its key, also in the plural and in any case ("Patterns"), or from "chord",
// "chords", "sequence"; nothing for another text.
std::optional<TElementKind> KindFromKey(const QString &text);
