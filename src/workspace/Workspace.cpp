#include "Workspace.h"

#include "Dialogs.h"
#include "Settings.h"

TWorkspace::TWorkspace(TSettings &Settings, IDialogs &Dialogs, QObject *parent)
    : QObject(parent), Settings(Settings) {
    const TMessageSink showMessage = [&Dialogs](const QString &text) { Dialogs.Message(text); };
    Device.SetMessageSink(showMessage);
    Resource.SetMessageSink(showMessage);
    // Both sessions check ranges as "Allow Session range error checking" says, also while the
    // configuration is read.
    connect(&Settings, &TSettings::Changed, this, [this](TSetting which) {
        if (which != TSetting::SessionRangeCheck)
            return;
        const bool on = this->Settings.Box(TSetting::SessionRangeCheck);
        Device.SetErrChk(on);
        Resource.SetErrChk(on);
    });
}

void TWorkspace::SetSessionFileName(const QString &FileName) {
    if (SessionFile == FileName)
        return;
    SessionFile = FileName;
    emit SessionFileNameChanged(FileName);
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

void TWorkspace::ElementEdited(TElementKind Kind) {
    const int slot = Cur(Kind);
    switch (Kind) {
    case TElementKind::Preset:
        Device.Presets[slot].BuildValString(false);
        break;
    case TElementKind::Pattern:
        Device.Patterns[slot].BuildValString(false);
        break;
    case TElementKind::Rhythm:
        Device.Rhythms[slot].BuildValString(false);
        break;
    case TElementKind::ChordSeq:
        Device.ChordSeqs[slot].BuildValString(false);
        break;
    }
    emit ElementChanged(Kind, slot);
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
