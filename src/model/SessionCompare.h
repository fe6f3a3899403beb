#pragma once

#include "ElementKind.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TPreset;
class TSession;
struct TElementVersion;

// Comparing two sessions element by element, by the values their line texts carry. Line
// headers and dump headers are not compared: they are rewritten before anything is saved or
// sent. The values are read from the texts with the model's own line parser (at most a line's
// ValNum values; what follows them is ignored, as the model ignores it), so the sessions need
// no BuildSessionValues and nothing is repaired. This is the one comparison behind the
// verification after a send, "Compare with ZYRN" and zyrn-cli diff: they can not disagree about
// the same two sessions.

// How an element of session A stands to the element in the same slot of session B.
enum class TElementState {
    Equal,     // the same values and, when names are compared, the same name
    Renamed,   // the same values under another name
    Different, // a value differs, or a line does not parse on one side
    Missing    // one side holds no text for the element (not in its file, or not received)
};

// One value that differs. Line and Position count from 1 (a preset has lines 1 to 10, the
// other kinds one line).
struct TValueDifference {
    int Line = 1;
    int Position = 1;
    std::optional<int> A; // nothing when that side's line ends before the position
    std::optional<int> B;
};

struct TElementComparison {
    TElementKind Kind = TElementKind::Preset;
    int Slot = 0;  // from 0
    QString Label; // "Preset 1", "Pattern 27", "Rhythm 21", "Sequence 3"
    TElementState State = TElementState::Equal;
    QString NameA;
    QString NameB;
    bool MissingA = false;
    bool MissingB = false;
    bool NameDiffers = false; // only when names are compared
    std::vector<TValueDifference> Values;
    // Lines that do not parse: "line 3 of A does not parse: \"x\" is not a number".
    QStringList Unparsed;
};

struct TSessionComparison {
    // Every element in the order a whole-session send stores them: presets, patterns, rhythms,
    // chord sequences.
    std::vector<TElementComparison> Elements;
    bool NamesCompared = true;

    int Count(TElementState state) const;
    bool Equal() const { return Count(TElementState::Equal) == static_cast<int>(Elements.size()); }
    // The elements in state, by label.
    QStringList Labels(TElementState state) const;
};

// "equal", "renamed", "different", "missing".
QString StateText(TElementState state);

// A preset whose values are all 0 but value pos of line line (both from 0), which is value, read
// into its layer objects: the fields that then hold value mirror that value. How the comparison
// and the editors' views learn which fields and cells show a value from the model itself.
TPreset ProbePreset(int line, int pos, int value);

// Compares every slot element of a with the same slot of b. With compareNames false names are
// ignored (a device keeps none) and no element is Renamed.
TSessionComparison CompareSessions(const TSession &a, const TSession &b, bool compareNames = true);

// Compares two versions of one element, as CompareSessions compares a slot: the label is a's
// slot's, and names count only when both versions know theirs (the ZYRN keeps none). The two
// may come from different slots: line headers are not compared.
TElementComparison CompareVersions(const TElementVersion &a, const TElementVersion &b);

// labels in send order with runs of one kind joined: "Pattern 24-40, Sequence 2".
QString CompactLabels(const QStringList &labels);

// The name of value position on line Line (both from 1): for presets the value's name and the
// layer fields that mirror it ("\"Pad Pos\" (Pad.Position)"), for patterns "type" or
// "step n", for rhythms "beat n", for chord sequences "section B, change 3, key" or
// "structure entry 4, repeat". A position beyond the line's layout is "value n (beyond the
// line's m)".
QString ValueName(TElementKind kind, int line, int position);

// What the two sides are called in the text ("A"/"B", "sent"/"ZYRN").
struct TComparisonLabels {
    QString A = QStringLiteral("A");
    QString B = QStringLiteral("B");
};

// One difference as text: "line 1, value 1, \"Pad Pos\" (Pad.Position): A 50, B 60" for a
// preset, "step 5: A 7, B 9" for a pattern.
QString DifferenceText(TElementKind kind, const TValueDifference &difference,
                       const TComparisonLabels &labels);

// What an element's differing values are called where they are shown (the editors' column
// names): "Step 5", "PAD Position".
using TColumnNames = std::function<QStringList(const TElementComparison &)>;

// The comparison as lines: per element "Pattern 27: different" (equal ones only when listEqual)
// followed by its differences, indented by two blanks; with columns, a different element's
// differences start with "  columns: Step 5, Step 9".
QStringList ComparisonText(const TSessionComparison &comparison, const TComparisonLabels &labels,
                           bool listEqual = true, const TColumnNames &columns = {});
// The details of one element, indented by two blanks.
QStringList DetailText(const TElementComparison &element, const TComparisonLabels &labels);
// "53 elements: 50 equal, 1 renamed, 2 different" (the states that occur besides equal).
QString ComparisonSummary(const TSessionComparison &comparison);
