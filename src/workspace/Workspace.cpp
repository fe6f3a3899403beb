#include "Workspace.h"

#include "Settings.h"

#include <QFileInfo>
#include <QScopedValueRollback>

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
    connect(&Steps, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit UnsavedChanged(!clean); });
}

void TWorkspace::SetSessionFileName(const QString &fileName) {
    if (SessionFile == fileName)
        return;
    SessionFile = fileName;
    FollowOutsideSteps();
    emit SessionFileNameChanged(fileName);
}

void TWorkspace::ShowSessionFileText(const QString &text) {
    SessionFileText = text;
    FollowOutsideSteps();
    emit SessionFileTextShown(text);
}

void TWorkspace::SetFetchedUnsaved(bool on) {
    Unsaved = on;
    FollowOutsideSteps();
}

void TWorkspace::FollowOutsideSteps() {
    // Outside a step the file's name, its label and the fetch state are no change to undo;
    // a step that follows starts from them.
    if (StepDepth > 0 || Restoring)
        return;
    Shadow.FileName = SessionFile;
    Shadow.FileText = SessionFileText;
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
    InfoText = text;
    emit InfoWritten(text);
}

void TWorkspace::ContentReplaced(TSessionRole role, TContentChange change) {
    emit SessionReplaced(role, change);
    if (role != TSessionRole::Device)
        return;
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
    state.FileText = SessionFileText;
    state.FetchedUnsaved = Unsaved;
    return state;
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
    // A file name or label that changed with no element (a file read back) is no step.
    if (!changes.empty()) {
        Steps.push(new TSessionStep(
            text, mergeKey, std::move(changes), Shadow, now,
            [this](const TSessionStep &step, bool undo) { ApplyStep(step, undo); }));
    }
    Shadow = std::move(now);
}

void TWorkspace::BeginStep(const QString &text, const QString &mergeKey, bool quiet) {
    if (StepDepth++ > 0)
        return;
    StepText = text;
    StepKey = mergeKey;
    StepQuiet = quiet;
    SavedAtStepEnd = false;
}

void TWorkspace::EndStep() {
    if (StepDepth == 0 || --StepDepth > 0)
        return;
    if (StepQuiet)
        Shadow = CaptureState();
    else if (!Restoring)
        Record(StepText, StepKey);
    if (SavedAtStepEnd) {
        SavedAtStepEnd = false;
        Steps.setClean();
    }
}

void TWorkspace::MarkSaved() {
    if (StepDepth > 0)
        SavedAtStepEnd = true;
    else
        Steps.setClean();
}

void TWorkspace::ResetHistory() {
    Steps.clear();
    Steps.setClean();
    Shadow = CaptureState();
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
        if (step.ChangesFile()) {
            SetSessionFileName(step.FileName(undo));
            ShowSessionFileText(step.FileText(undo));
        }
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
