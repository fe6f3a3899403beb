#include "Workspace.h"

#include "Settings.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSet>
#include <utility>

namespace {
// Steps kept; the oldest go first.
constexpr int HISTORY_LIMIT = 200;
} // namespace

TWorkspace::TWorkspace(TSettings &settings, const TMessageSink &rangeMessages, QObject *parent)
    : QObject(parent), Settings(settings) {
    Device.SetMessageSink(rangeMessages);
    Resource.SetMessageSink(rangeMessages);
    // Both sessions check ranges as "Allow Session range error checking" says, also while the
    // configuration is read.
    connect(&settings, &TSettings::Changed, this, [this](TSetting which) {
        if (which != TSetting::SessionRangeCheck)
            return;
        const bool on = this->Settings.Box(TSetting::SessionRangeCheck);
        Device.SetErrChk(on);
        Resource.SetErrChk(on);
    });
    Steps.setUndoLimit(HISTORY_LIMIT);
    Shadow = CaptureState();
    // The session as it starts counts as saved, as the history's clean state says.
    Status.MarkSaved(SessionFile, HistoryPosition());
    connect(&Steps, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit UnsavedChanged(!clean); });
    connect(&Steps, &QUndoStack::indexChanged, this, &TWorkspace::FollowPosition);
}

void TWorkspace::SetSessionFileName(const QString &fileName) {
    if (SessionFile == fileName)
        return;
    SessionFile = fileName;
    FollowOutsideSteps();
    emit SessionFileNameChanged(fileName);
    emit StatusChanged();
}

void TWorkspace::SetResourceFileName(const QString &fileName) {
    ResourceFile = fileName;
    emit StatusChanged();
}

void TWorkspace::SetResourceLoaded(bool loaded) {
    IsResourceLoaded = loaded;
    emit StatusChanged();
}

void TWorkspace::ShowSessionFileText(const QString &text) {
    Status.WriteFileNote(text);
    emit StatusChanged();
}

QString TWorkspace::SessionFileText() const {
    return Status.SessionFileText(SessionFile);
}

void TWorkspace::FileRead(TSessionRole role, const TSessionFileInfo &info) {
    if (role == TSessionRole::Device)
        Status.FileRead(info);
    else
        Status.ResourceRead(info);
    emit StatusChanged();
}

void TWorkspace::HoldStatus() {
    Status.Hold();
}

void TWorkspace::ReleaseStatus() {
    Status.Release();
    emit StatusChanged();
}

void TWorkspace::SetFetchedUnsaved(bool on) {
    Unsaved = on;
    FollowOutsideSteps();
}

void TWorkspace::FollowOutsideSteps() {
    // Outside a step the file's name and the fetch state are no change to undo; a step that
    // follows starts from them.
    if (StepDepth > 0 || Restoring)
        return;
    Shadow.FileName = SessionFile;
    Shadow.FetchedUnsaved = Unsaved;
}

void TWorkspace::SetShownSession(TSessionRole role) {
    Shown = &Session(role);
}

void TWorkspace::SetCur(TElementKind kind, int slot) {
    int &cur = Current[Index(kind)];
    if (cur == slot)
        return;
    cur = slot;
    emit CurrentChanged(kind, slot);
}

void TWorkspace::AllowEditing(bool allow) {
    if (Locked == !allow)
        return;
    Locked = !allow;
    emit EditLockChanged(Locked);
}

void TWorkspace::KeyDown(Qt::KeyboardModifiers mods) {
    KeyState.KeyDown(mods);
    emit KeysChanged();
}

void TWorkspace::KeyUp(Qt::KeyboardModifiers mods) {
    KeyState.KeyUp(mods);
    emit KeysChanged();
}

void TWorkspace::ClearKeys() {
    KeyState.Clear();
    emit KeysChanged();
}

void TWorkspace::SetOrigPatRhy(bool pattern) {
    if (pattern) {
        Device.CopyTo(Device.Patterns[CurPattern()], Device.OrigPattern);
        PatExpand = 0;
    } else {
        Device.CopyTo(Device.Rhythms[CurRhythm()], Device.OrigRhythm);
        RhyExpand = 0;
    }
}

void TWorkspace::WriteInfo(const QString &text) {
    Status.WriteInfo(text);
    emit InfoWritten(text);
    emit StatusChanged();
}

QString TWorkspace::Info() const {
    return Status.StatusLine();
}

void TWorkspace::ContentReplaced(TSessionRole role, TContentChange change) {
    emit SessionReplaced(role, change);
    if (role != TSessionRole::Device)
        return;
    // A session read or fetched afresh is a new content even when it equals the one before.
    if (change == TContentChange::Loaded || change == TContentChange::Fetched)
        Renewing = true;
    switch (change) {
    case TContentChange::Fetched:
        Changed(QStringLiteral("Fetch session"));
        break;
    case TContentChange::Loaded:
        Changed(QStringLiteral("Open ") + QFileInfo(SessionFile).fileName());
        break;
    case TContentChange::Dropped:
        Changed(QStringLiteral("Drop"));
        break;
    case TContentChange::Refilled:
    case TContentChange::Restored:
        Changed(QStringLiteral("Change session"));
        break;
    }
}

void TWorkspace::RenameElement(TElementKind kind, int slot, const QString &name) {
    Device.ForKind(kind,
                   [slot, &name](auto &elements) { elements.at(std::size_t(slot)).Name = name; });
    Changed(QStringLiteral("Rename ") + ElementLabel(kind, slot),
            QStringLiteral("rename %1 %2").arg(int(kind)).arg(slot));
}

void TWorkspace::ElementEdited(TElementKind kind) {
    const int slot = Cur(kind);
    Device.BuildElementString(kind, slot);
    emit ElementChanged(kind, slot);
    Changed(QStringLiteral("Edit ") + ElementLabel(kind, slot));
}

void TWorkspace::SetOutNumber(TElementKind kind, int number) {
    int &out = OutNumbers[Index(kind)];
    if (out == number)
        return;
    out = number;
    emit OutNumberChanged(kind, number);
}

void TWorkspace::SetSendPending(TElementKind kind, bool on) {
    bool &pending = Pending[Index(kind)];
    if (pending == on)
        return;
    pending = on;
    emit SendPendingChanged(kind, on);
}

// --- History ---

TWorkingState TWorkspace::CaptureState() const {
    TWorkingState state;
    state.Elements = CaptureElements(Device);
    state.FileName = SessionFile;
    state.FetchedUnsaved = Unsaved;
    state.Position = HistoryPosition();
    return state;
}

const TSessionStep &TWorkspace::StepAt(int index) const {
    return *static_cast<const TSessionStep *>(Steps.command(index));
}

THistoryPosition TWorkspace::HistoryPosition() const {
    const int index = Steps.index();
    if (index > 0)
        return StepAt(index - 1).Position(false);
    if (Steps.count() > 0)
        return StepAt(0).Position(true);
    return BasePosition;
}

void TWorkspace::FollowPosition() {
    Status.Reach(HistoryPosition(), KeepFileNote);
    // "Unsaved changes" says whether the session's file holds the content reached: after an
    // undo back to what a file was opened with, it does again.
    const bool saved = Status.IsSaved(SessionFile, Status.Position());
    if (saved && !Steps.isClean())
        Steps.setClean();
    else if (!saved && Steps.isClean())
        Steps.resetClean();
    // Notes of positions that no undo or redo reaches any more go.
    if (Status.NoteCount() > 2 * (HISTORY_LIMIT + 1)) {
        QSet<THistoryPosition> reachable{BasePosition};
        for (int i = 0; i < Steps.count(); ++i)
            reachable << StepAt(i).Position(true) << StepAt(i).Position(false);
        Status.KeepOnly(reachable);
    }
    emit StatusChanged();
}

void TWorkspace::SetSaved() {
    Status.MarkSaved(SessionFile, HistoryPosition());
    Steps.setClean();
}

void TWorkspace::Changed(const QString &defaultText, const QString &mergeKey) {
    if (Restoring)
        return;
    if (StepDepth > 0) {
        if (StepText.isEmpty())
            StepText = defaultText;
        return;
    }
    Record(defaultText, mergeKey);
}

void TWorkspace::Record(const QString &text, const QString &mergeKey) {
    TWorkingState now = CaptureState();
    std::vector<TElementChange> changes = DiffElements(Shadow.Elements, now.Elements);
    const bool renewed = std::exchange(Renewing, false);
    // A file name that changed with no element (a file read back) is no step.
    if (!changes.empty()) {
        Shadow.Position = now.Position;
        now.Position = ++Positions;
        // An edit of a fetched session not yet saved keeps the labels' note about it.
        const QScopedValueRollback<bool> keep(KeepFileNote,
                                              Shadow.FetchedUnsaved && now.FetchedUnsaved);
        Steps.push(new TSessionStep(
            text, mergeKey, std::move(changes), Shadow, now,
            [this](const TSessionStep &step, bool undo) { ApplyStep(step, undo); }));
        // A step that joined the one before leaves the index where it was.
        FollowPosition();
    } else if (renewed) {
        Status.Forget();
        emit StatusChanged();
    }
    Shadow = std::move(now);
}

void TWorkspace::BeginStep(const QString &text, const QString &mergeKey, bool quiet) {
    if (StepDepth++ > 0)
        return;
    // What is said inside the step belongs to the content it ends with.
    Status.Hold();
    StepText = text;
    StepKey = mergeKey;
    StepQuiet = quiet;
    SavedAtStepEnd = false;
}

void TWorkspace::EndStep() {
    if (StepDepth == 0 || --StepDepth > 0)
        return;
    if (StepQuiet) {
        Shadow = CaptureState();
        Renewing = false;
    } else if (!Restoring) {
        Record(StepText, StepKey);
    }
    if (SavedAtStepEnd) {
        SavedAtStepEnd = false;
        SetSaved();
    }
    ReleaseStatus();
}

void TWorkspace::MarkSaved() {
    if (StepDepth > 0)
        SavedAtStepEnd = true;
    else
        SetSaved();
}

void TWorkspace::ResetHistory() {
    // The content keeps its position, and with it what was said about it.
    BasePosition = HistoryPosition();
    Steps.clear();
    Shadow = CaptureState();
    SetSaved();
}

QString TWorkspace::NewGestureKey() {
    return QStringLiteral("gesture %1").arg(++Gestures);
}

void TWorkspace::Undo() {
    if (StepDepth == 0)
        Steps.undo();
}

void TWorkspace::Redo() {
    if (StepDepth == 0)
        Steps.redo();
}

void TWorkspace::ApplyStep(const TSessionStep &step, bool undo) {
    {
        QScopedValueRollback<bool> restoring(Restoring, true);
        for (const TElementChange &c : step.Changes())
            WriteElement(Device, c.Kind, c.Slot, undo ? c.Before : c.After);
        Unsaved = step.FetchedUnsaved(undo);
        if (step.ChangesFile())
            SetSessionFileName(step.FileName(undo));
        emit SessionReplaced(TSessionRole::Device, TContentChange::Restored);
        if (!step.Changes().empty()) {
            const TElementChange &first = step.Changes().front();
            emit StepRestored(first.Kind, first.Slot);
        }
        // The device's buffer holds what was sent before: the element under edit differs.
        for (const TElementChange &c : step.Changes())
            if (c.Slot == Cur(c.Kind))
                SetSendPending(c.Kind, true);
    }
    Shadow = CaptureState();
}
