/*
 * Turns the session's slot elements into plain texts, compares two snapshots, and writes a text
 * state back into a slot. TSessionStep is a QUndoCommand that holds the element changes, file
 * name, fetch flag and history position on both sides of one step. Its Apply callback writes one
 * side back. Keyed steps merge by slot so that one gesture ends up as one step.
 */
#include "SessionHistory.h"

#include "ConvertError.h"
#include "LinkResults.h"
#include "Session.h"
#include "SlotDrop.h"

#include <algorithm>
#include <map>

namespace {

// Every keyed step reports this same id, so QUndoStack offers them to mergeWith, which then
// compares the keys.
constexpr int MERGE_ID = 1;

TElementTexts StateOf(const QString &name, const QString &dumpHeader,
                      const std::vector<TStrLine> &lines) {
    TElementTexts s{name, dumpHeader, {}};
    // Presets keep all of their lines; other kinds keep only their single line.
    s.Lines.reserve(int(lines.size()));
    for (const TStrLine &line : lines)
        s.Lines.push_back(line.Text);
    return s;
}

template <class Element> TElementTexts StateOf(const Element &e) {
    return {e.Name, e.DumpHeader, QStringList{e.Line.Text}};
}

template <class Element> std::vector<TElementTexts> StatesOf(const std::vector<Element> &elements) {
    std::vector<TElementTexts> states;
    states.reserve(elements.size());
    for (const Element &e : elements)
        states.push_back(StateOf(e));
    return states;
}

// Values the line could not give stay as they were; the line was reported when it came in.
template <class Parse> void ParseQuietly(Parse &&parse) {
    try {
        parse();
    } catch (const EConvertError &) {
    }
}

void WriteState(TPreset &p, const TElementTexts &s) {
    p.Name = s.Name;
    p.DumpHeader = s.DumpHeader;
    // Only as many lines as both sides have are copied, so extra lines in either side are ignored.
    for (std::size_t i = 0; i < p.Lines.size() && int(i) < s.Lines.size(); ++i)
        p.Lines[i].Text = s.Lines[int(i)];
    ParseQuietly([&] { p.BuildValList(true); });
}

template <class Element> void WriteState(Element &e, const TElementTexts &s) {
    e.Name = s.Name;
    e.DumpHeader = s.DumpHeader;
    // With no lines, value(0) gives an empty line text.
    e.Line.Text = s.Lines.value(0);
    ParseQuietly([&] { e.BuildValList(true); });
    // SetMid is skipped only for chord sequences.
    if constexpr (!std::is_same_v<Element, TChordSeq>)
        e.SetMid();
}

} // namespace

std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT>
CaptureElements(const TSession &session) {
    std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT> all;
    auto &presets = all[int(TElementKind::Preset)];
    presets.reserve(session.Presets.size());
    for (const TPreset &p : session.Presets)
        presets.push_back(StateOf(p.Name, p.DumpHeader, p.Lines));
    all[int(TElementKind::Pattern)] = StatesOf(session.Patterns);
    all[int(TElementKind::Rhythm)] = StatesOf(session.Rhythms);
    all[int(TElementKind::ChordSeq)] = StatesOf(session.ChordSeqs);
    return all;
}

std::vector<TElementChange>
DiffElements(const std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT> &before,
             const std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT> &after) {
    std::vector<TElementChange> changes;
    for (int k = 0; k < ELEMENT_KIND_COUNT; ++k) {
        // Only slots present in both snapshots are compared, so slots beyond the shorter list are
        // never reported.
        const std::size_t n = std::min(before[k].size(), after[k].size());
        for (std::size_t i = 0; i < n; ++i)
            if (before[k][i] != after[k][i])
                changes.push_back({TElementKind(k), int(i), before[k][i], after[k][i]});
    }
    return changes;
}

void WriteElement(TSession &session, TElementKind kind, int slot, const TElementTexts &state) {
    session.ForKind(kind, [slot, &state](auto &elements) {
        // at() throws std::out_of_range for a slot past the end of that kind's list.
        WriteState(elements.at(std::size_t(slot)), state);
    });
}

TSessionStep::TSessionStep(const QString &text, const QString &mergeKey,
                           std::vector<TElementChange> changes, const TWorkingState &before,
                           const TWorkingState &after, TApply apply)
    : QUndoCommand(text), Key(mergeKey), ElementChanges(std::move(changes)),
      FileBefore(before.FileName), FileAfter(after.FileName), FetchedBefore(before.FetchedUnsaved),
      FetchedAfter(after.FetchedUnsaved), PositionBefore(before.Position),
      PositionAfter(after.Position), Apply(std::move(apply)) {}

void TSessionStep::undo() {
    Apply(*this, true);
    // Clearing Done makes the next redo write the after state back.
    Done = false;
}

void TSessionStep::redo() {
    if (!Done)
        Apply(*this, false);
    Done = true;
}

int TSessionStep::id() const {
    // An empty key gives -1, which QUndoStack never merges.
    return Key.isEmpty() ? -1 : MERGE_ID;
}

bool TSessionStep::mergeWith(const QUndoCommand *other) {
    const auto *next = dynamic_cast<const TSessionStep *>(other);
    if (!next || Key.isEmpty() || next->Key != Key)
        return false;
    // Each element keeps its state from before this step and takes the later step's result.
    std::map<std::pair<int, int>, TElementChange> merged;
    // The map is keyed by (kind, slot), so the merged list comes out in kind order and then slot
    // order.
    for (const TElementChange &c : ElementChanges)
        merged[{int(c.Kind), c.Slot}] = c;
    for (const TElementChange &c : next->ElementChanges) {
        auto at = merged.find({int(c.Kind), c.Slot});
        if (at == merged.end())
            merged[{int(c.Kind), c.Slot}] = c;
        else
            at->second.After = c.After;
    }
    ElementChanges.clear();
    for (auto &[where, change] : merged)
        if (change.Before != change.After)
            ElementChanges.push_back(std::move(change));
    FileAfter = next->FileAfter;
    FetchedAfter = next->FetchedAfter;
    PositionAfter = next->PositionAfter;
    // A gesture that ends where it began leaves nothing to undo.
    setObsolete(ElementChanges.empty() && !ChangesFile() && FetchedBefore == FetchedAfter);
    return true;
}
