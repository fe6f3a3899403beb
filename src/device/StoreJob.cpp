/*
 * Builds store plans and wraps each in a TStoreJob. A plan is a list of runs of one kind each;
 * each run is a list of planned elements. An element with an empty store command only goes into
 * the buffer. Only narrows a plan to named elements, and StoredKinds tells which kinds the plan
 * really stores. The factories differ only in the plan they pass, except SendElement, which sets
 * Single so Run takes the one-element path.
 */
#include "StoreJob.h"

#include "ElementKind.h"
#include "Session.h"
#include "ZyrnLink.h"

#include <algorithm>

// --- Plans ---

namespace {

// With store false the store command stays empty, which marks the element as buffer-only; Line
// stays null, so SendOne rebuilds its lines from the session just before sending.
TPlannedElement Planned(TElementKind kind, int slot, bool store) {
    TPlannedElement element;
    element.Kind = kind;
    element.Slot = slot;
    if (store)
        element.StoreCommand = StoreCommand(kind, DeviceNumber(kind, slot));
    return element;
}

TPlannedRun WholeKind(TElementKind kind, bool store) {
    TPlannedRun run;
    run.Kind = kind;
    for (int slot = 0; slot < SlotCount(kind); ++slot)
        run.Elements.push_back(Planned(kind, slot, store));
    return run;
}

// A slot outside 0..SlotCount-1 gives a Current run with no elements, so nothing is sent for it.
TPlannedRun CurrentOnly(TElementKind kind, int slot) {
    TPlannedRun run;
    run.Kind = kind;
    run.Current = true;
    if (slot >= 0 && slot < SlotCount(kind))
        run.Elements.push_back(Planned(kind, slot, false));
    return run;
}

} // namespace

QString TPlannedElement::Name() const {
    return ElementName(Kind, DeviceNumber(Kind, Slot));
}

int TStorePlan::Count() const {
    int count = 0;
    for (const TPlannedRun &run : Runs)
        count += static_cast<int>(run.Elements.size());
    return count;
}

// Current runs and buffer-only elements are kept as they are; only storing elements whose Name is
// not listed are dropped. For example, with elements {"Pattern 23"}, a patterns run keeps just
// Pattern 23, while buffer-only elements stay in every run.
TStorePlan TStorePlan::Only(const QStringList &elements) const {
    TStorePlan only = *this;
    only.Partial = true;
    for (TPlannedRun &run : only.Runs) {
        if (run.Current)
            continue;
        auto &list = run.Elements;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&elements](const TPlannedElement &e) {
                                      return !e.StoreCommand.isEmpty() &&
                                             !elements.contains(e.Name());
                                  }),
                   list.end());
    }
    return only;
}

// A linear search skips kinds already listed, so each kind appears once, in the order its first
// storing element comes in the plan.
std::vector<TElementKind> TStorePlan::StoredKinds() const {
    std::vector<TElementKind> kinds;
    for (const TPlannedRun &run : Runs)
        for (const TPlannedElement &element : run.Elements)
            if (!element.StoreCommand.isEmpty() &&
                std::find(kinds.begin(), kinds.end(), run.Kind) == kinds.end())
                kinds.push_back(run.Kind);
    return kinds;
}

TStorePlan PresetsPlan(bool shiftDown, int curPreset) {
    TStorePlan plan;
    plan.Runs.push_back(shiftDown ? CurrentOnly(TElementKind::Preset, curPreset)
                                  : WholeKind(TElementKind::Preset, true));
    return plan;
}

TStorePlan KindPlan(TElementKind kind, bool store, int curChordSeq) {
    TStorePlan plan;
    // Only a chord-sequence run into the buffer is cut down to the current sequence; a
    // chord-sequence run that stores, and every other kind, takes every slot.
    plan.Runs.push_back(kind == TElementKind::ChordSeq && !store ? CurrentOnly(kind, curChordSeq)
                                                                 : WholeKind(kind, store));
    return plan;
}

TStorePlan SessionPlan(bool shiftDown, int curPreset) {
    // The presets run comes first; the other kinds follow in ALL_ELEMENT_KINDS order, each stored
    // whole.
    TStorePlan plan = PresetsPlan(shiftDown, curPreset);
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        if (kind != TElementKind::Preset)
            plan.Runs.push_back(WholeKind(kind, true));
    return plan;
}

TStorePlan BufferPlan() {
    TStorePlan plan;
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        plan.Runs.push_back(WholeKind(kind, false));
    return plan;
}

// --- The runs ---

TStoreJob::TStoreJob(TZyrnLink &link, TSession &session, TStorePlan plan)
    : TLinkJob(link), Session(session), Plan(std::move(plan)),
      ErrorLog(link.ErrorLogPath(), link.TrafficLog()) {}

std::unique_ptr<TStoreJob> TStoreJob::StorePresets(TZyrnLink &link, TSession &session,
                                                   bool shiftDown, int curPreset) {
    return std::make_unique<TStoreJob>(link, session, PresetsPlan(shiftDown, curPreset));
}

std::unique_ptr<TStoreJob> TStoreJob::StoreMD(TZyrnLink &link, TSession &session, TElementKind kind,
                                              bool store, int curChordSeq) {
    return std::make_unique<TStoreJob>(link, session, KindPlan(kind, store, curChordSeq));
}

std::unique_ptr<TStoreJob> TStoreJob::SendSession(TZyrnLink &link, TSession &session,
                                                  bool shiftDown, int curPreset) {
    return std::make_unique<TStoreJob>(link, session, SessionPlan(shiftDown, curPreset));
}

std::unique_ptr<TStoreJob> TStoreJob::SendChanged(TZyrnLink &link, TSession &session,
                                                  bool shiftDown, int curPreset,
                                                  const QStringList &elements) {
    return std::make_unique<TStoreJob>(link, session,
                                       SessionPlan(shiftDown, curPreset).Only(elements));
}

std::unique_ptr<TStoreJob> TStoreJob::SendToBuffer(TZyrnLink &link, TSession &session) {
    return std::make_unique<TStoreJob>(link, session, BufferPlan());
}

std::unique_ptr<TStoreJob> TStoreJob::SendElement(TZyrnLink &link, TSession &session,
                                                  TElementKind kind, int slot, const QString &line,
                                                  const QString &storeCommand, int pauseMs) {
    TPlannedElement element = Planned(kind, slot, false);
    element.StoreCommand = storeCommand;
    // A preset keeps a null Line, so SendOne rebuilds its lines from the session. For other kinds
    // a null line becomes an empty but non-null string, so the given text is sent as it is and
    // nothing is rebuilt.
    if (kind != TElementKind::Preset)
        element.Line = line.isNull() ? QStringLiteral("") : line;
    TStorePlan plan;
    // The run is marked Current, so NextElement shows no saving status for it.
    plan.Runs.push_back(TPlannedRun{kind, true, {element}});
    auto job = std::make_unique<TStoreJob>(link, session, std::move(plan));
    // Single makes Run call RunElement; StorePauseMs is the hold after a store command the device
    // took.
    job->Single = true;
    job->StorePauseMs = pauseMs;
    return job;
}
