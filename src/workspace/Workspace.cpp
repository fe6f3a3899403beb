#include "Workspace.h"

#include "Settings.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {
// Steps kept; the oldest go first.
constexpr int HISTORY_LIMIT = 200;
} // namespace

TWorkspace::TWorkspace(TSettings &Settings, const TMessageSink &RangeMessages, QObject *parent)
    : QObject(parent), Settings(Settings) {
    Device.SetMessageSink(RangeMessages);
    Resource.SetMessageSink(RangeMessages);
    // Both sessions check ranges as "Allow Session range error checking" says, also while the
    // configuration is read.
    connect(&Settings, &TSettings::Changed, this, [this](TSetting which) {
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

void TWorkspace::SetSessionFileName(const QString &FileName) {
    if (SessionFile == FileName)
        return;
    SessionFile = FileName;
    FollowOutsideSteps();
    emit SessionFileNameChanged(FileName);
}

void TWorkspace::ShowSessionFileText(const QString &Text) {
    SessionFileText = Text;
    FollowOutsideSteps();
    emit SessionFileTextShown(Text);
}

void TWorkspace::SetFetchedUnsaved(bool On) {
    Unsaved = On;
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

void TWorkspace::SetShownSession(TSessionRole Role) {
    Shown = &Session(Role);
}

void TWorkspace::SetCur(TElementKind Kind, int Slot) {
    int &cur = Current[Index(Kind)];
    if (cur == Slot)
        return;
    cur = Slot;
    emit CurrentChanged(Kind, Slot);
}

void TWorkspace::AllowEditing(bool Allow) {
    if (Locked == !Allow)
        return;
    Locked = !Allow;
    emit EditLockChanged(Locked);
}

void TWorkspace::KeyDown(Qt::KeyboardModifiers Mods) {
    KeyState.KeyDown(Mods);
    emit KeysChanged();
}

void TWorkspace::KeyUp(Qt::KeyboardModifiers Mods) {
    KeyState.KeyUp(Mods);
    emit KeysChanged();
}

void TWorkspace::ClearKeys() {
    KeyState.Clear();
    emit KeysChanged();
}

void TWorkspace::SetOrigPatRhy(bool Pattern) {
    if (Pattern) {
        Device.CopyTo(Device.Patterns[CurPattern()], Device.OrigPattern);
        PatExpand = 0;
    } else {
        Device.CopyTo(Device.Rhythms[CurRhythm()], Device.OrigRhythm);
        RhyExpand = 0;
    }
}

void TWorkspace::WriteInfo(const QString &Text) {
    InfoText = Text;
    emit InfoWritten(Text);
}

void TWorkspace::ContentReplaced(TSessionRole Role, TContentChange Change) {
    emit SessionReplaced(Role, Change);
    if (Role != TSessionRole::Device)
        return;
    switch (Change) {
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

void TWorkspace::RenameElement(TElementKind Kind, int Slot, const QString &Name) {
    Device.ForKind(Kind,
                   [Slot, &Name](auto &Elements) { Elements.at(std::size_t(Slot)).Name = Name; });
    Changed(QStringLiteral("Rename ") + ElementLabel(Kind, Slot),
            QStringLiteral("rename %1 %2").arg(int(Kind)).arg(Slot));
}

void TWorkspace::ElementEdited(TElementKind Kind) {
    const int slot = Cur(Kind);
    Device.BuildElementString(Kind, slot);
    emit ElementChanged(Kind, slot);
    Changed(QStringLiteral("Edit ") + ElementLabel(Kind, slot));
}

void TWorkspace::SetOutNumber(TElementKind Kind, int Number) {
    int &out = OutNumbers[Index(Kind)];
    if (out == Number)
        return;
    out = Number;
    emit OutNumberChanged(Kind, Number);
}

void TWorkspace::SetSendPending(TElementKind Kind, bool On) {
    bool &pending = Pending[Index(Kind)];
    if (pending == On)
        return;
    pending = On;
    emit SendPendingChanged(Kind, On);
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

void TWorkspace::Changed(const QString &DefaultText, const QString &MergeKey) {
    if (Restoring)
        return;
    if (StepDepth > 0) {
        if (StepText.isEmpty())
            StepText = DefaultText;
        return;
    }
    Record(DefaultText, MergeKey);
}

void TWorkspace::Record(const QString &Text, const QString &MergeKey) {
    TWorkingState now = CaptureState();
    std::vector<TElementChange> changes = DiffElements(Shadow.Elements, now.Elements);
    // A file name or label that changed with no element (a file read back) is no step.
    if (!changes.empty()) {
        Steps.push(new TSessionStep(
            Text, MergeKey, std::move(changes), Shadow, now,
            [this](const TSessionStep &step, bool undo) { ApplyStep(step, undo); }));
    }
    Shadow = std::move(now);
}

void TWorkspace::BeginStep(const QString &Text, const QString &MergeKey, bool Quiet) {
    if (StepDepth++ > 0)
        return;
    StepText = Text;
    StepKey = MergeKey;
    StepQuiet = Quiet;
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

void TWorkspace::ApplyStep(const TSessionStep &Step, bool Undo) {
    {
        QScopedValueRollback<bool> restoring(Restoring, true);
        for (const TElementChange &c : Step.Changes())
            WriteElement(Device, c.Kind, c.Slot, Undo ? c.Before : c.After);
        Unsaved = Step.FetchedUnsaved(Undo);
        if (Step.ChangesFile()) {
            SetSessionFileName(Step.FileName(Undo));
            ShowSessionFileText(Step.FileText(Undo));
        }
        emit SessionReplaced(TSessionRole::Device, TContentChange::Restored);
        if (!Step.Changes().empty()) {
            const TElementChange &first = Step.Changes().front();
            emit StepRestored(first.Kind, first.Slot);
        }
        // The device's buffer holds what was sent before: the element under edit differs.
        for (const TElementChange &c : Step.Changes())
            if (c.Slot == Cur(c.Kind))
                SetSendPending(c.Kind, true);
    }
    Shadow = CaptureState();
}
