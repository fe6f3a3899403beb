#include "SessionHistory.h"

#include "ConvertError.h"
#include "LinkResults.h"
#include "Session.h"
#include "SlotDrop.h"

#include <algorithm>
#include <map>

namespace {

constexpr int MERGE_ID = 1;

TElementTexts StateOf(const QString &Name, const QString &DumpHeader,
                      const std::vector<TStrLine> &Lines) {
    TElementTexts s{Name, DumpHeader, {}};
    s.Lines.reserve(int(Lines.size()));
    for (const TStrLine &line : Lines)
        s.Lines.push_back(line.Text);
    return s;
}

template <class Element> TElementTexts StateOf(const Element &E) {
    return {E.Name, E.DumpHeader, QStringList{E.Line.Text}};
}

template <class Element> std::vector<TElementTexts> StatesOf(const std::vector<Element> &Elements) {
    std::vector<TElementTexts> states;
    states.reserve(Elements.size());
    for (const Element &e : Elements)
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

void WriteState(TPreset &P, const TElementTexts &S) {
    P.Name = S.Name;
    P.DumpHeader = S.DumpHeader;
    for (std::size_t i = 0; i < P.Lines.size() && int(i) < S.Lines.size(); ++i)
        P.Lines[i].Text = S.Lines[int(i)];
    ParseQuietly([&] { P.BuildValList(true); });
}

template <class Element> void WriteState(Element &E, const TElementTexts &S) {
    E.Name = S.Name;
    E.DumpHeader = S.DumpHeader;
    E.Line.Text = S.Lines.value(0);
    ParseQuietly([&] { E.BuildValList(true); });
    if constexpr (!std::is_same_v<Element, TChordSeq>)
        E.SetMid();
}

} // namespace

std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT>
CaptureElements(const TSession &Session) {
    std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT> all;
    auto &presets = all[int(TElementKind::Preset)];
    presets.reserve(Session.Presets.size());
    for (const TPreset &p : Session.Presets)
        presets.push_back(StateOf(p.Name, p.DumpHeader, p.Lines));
    all[int(TElementKind::Pattern)] = StatesOf(Session.Patterns);
    all[int(TElementKind::Rhythm)] = StatesOf(Session.Rhythms);
    all[int(TElementKind::ChordSeq)] = StatesOf(Session.ChordSeqs);
    return all;
}

std::vector<TElementChange>
DiffElements(const std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT> &Before,
             const std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT> &After) {
    std::vector<TElementChange> changes;
    for (int k = 0; k < ELEMENT_KIND_COUNT; ++k) {
        const std::size_t n = std::min(Before[k].size(), After[k].size());
        for (std::size_t i = 0; i < n; ++i)
            if (Before[k][i] != After[k][i])
                changes.push_back({TElementKind(k), int(i), Before[k][i], After[k][i]});
    }
    return changes;
}

void WriteElement(TSession &Session, TElementKind Kind, int Slot, const TElementTexts &State) {
    Session.ForKind(Kind, [Slot, &State](auto &Elements) {
        WriteState(Elements.at(std::size_t(Slot)), State);
    });
}

TSessionStep::TSessionStep(const QString &Text, const QString &MergeKey,
                           std::vector<TElementChange> Changes, const TWorkingState &Before,
                           const TWorkingState &After, TApply Apply)
    : QUndoCommand(Text), Key(MergeKey), ElementChanges(std::move(Changes)),
      FileBefore(Before.FileName), FileAfter(After.FileName), TextBefore(Before.FileText),
      TextAfter(After.FileText), FetchedBefore(Before.FetchedUnsaved),
      FetchedAfter(After.FetchedUnsaved), Apply(std::move(Apply)) {}

void TSessionStep::undo() {
    Apply(*this, true);
    Done = false;
}

void TSessionStep::redo() {
    if (!Done)
        Apply(*this, false);
    Done = true;
}

int TSessionStep::id() const {
    return Key.isEmpty() ? -1 : MERGE_ID;
}

bool TSessionStep::mergeWith(const QUndoCommand *Other) {
    const auto *next = dynamic_cast<const TSessionStep *>(Other);
    if (!next || Key.isEmpty() || next->Key != Key)
        return false;
    // Each element keeps its state from before this step and takes the later step's result.
    std::map<std::pair<int, int>, TElementChange> merged;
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
    TextAfter = next->TextAfter;
    FetchedAfter = next->FetchedAfter;
    // A gesture that ends where it began leaves nothing to undo.
    setObsolete(ElementChanges.empty() && !ChangesFile() && FetchedBefore == FetchedAfter);
    return true;
}
