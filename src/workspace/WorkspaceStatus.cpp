/*
 * Keeps the status notes per history position in a hash keyed by position. Writes go to the notes
 * of the current position, or into a pending set while held, which the outermost Release merges
 * into whatever position is reached by then. Reach gives a new position fresh notes that carry
 * over the last read file. The texts are computed from the current notes with pending ones laid
 * over them, so held notes show at once.
 */
#include "WorkspaceStatus.h"

// Only fields written while held overwrite; an unset optional leaves the position's own value.
void TWorkspaceStatus::TPending::ApplyTo(TNotes &notes) const {
    if (Info)
        notes.Info = *Info;
    if (FileNote)
        notes.FileNote = *FileNote;
    if (Read)
        notes.Read = Read;
}

void TWorkspaceStatus::Reach(THistoryPosition position, bool keepFileNote) {
    if (position == Now)
        return;
    // A position visited before (undo, redo) keeps its old notes; only a new one starts over.
    if (!Notes.contains(position)) {
        const TNotes before = Notes.value(Now);
        TNotes fresh;
        fresh.Read = before.Read;
        if (keepFileNote)
            fresh.FileNote = before.FileNote;
        Notes.insert(position, fresh);
    }
    Now = position;
}

void TWorkspaceStatus::Forget() {
    TNotes &notes = At(Now);
    notes.Info.clear();
    notes.FileNote.clear();
}

void TWorkspaceStatus::Release() {
    // A Release without a Hold does nothing; nested holds apply only when the outermost ends, e.g.
    // Holds 2 becomes 1 and returns, 1 becomes 0 and applies.
    if (Holds == 0 || --Holds > 0)
        return;
    Pending.ApplyTo(At(Now));
    Pending = TPending();
}

void TWorkspaceStatus::WriteInfo(const QString &text) {
    if (Held())
        Pending.Info = text;
    else
        At(Now).Info = text;
}

void TWorkspaceStatus::WriteFileNote(const QString &text) {
    if (Held())
        Pending.FileNote = text;
    else
        At(Now).FileNote = text;
}

void TWorkspaceStatus::FileRead(const TSessionFileInfo &info) {
    // One counter orders the reads of both sessions, so LastLoadedFile can tell which came later.
    const TRead read{info, ++Reads};
    if (Held())
        Pending.Read = read;
    else
        At(Now).Read = read;
}

void TWorkspaceStatus::ResourceRead(const TSessionFileInfo &info) {
    Resource = TRead{info, ++Reads};
}

void TWorkspaceStatus::MarkSaved(const QString &fileName, THistoryPosition position) {
    Saved.insert(fileName, position);
}

bool TWorkspaceStatus::IsSaved(const QString &fileName, THistoryPosition position) const {
    const auto at = Saved.constFind(fileName);
    return at != Saved.constEnd() && *at == position;
}

void TWorkspaceStatus::KeepOnly(const QSet<THistoryPosition> &keep) {
    for (auto at = Notes.begin(); at != Notes.end();) {
        // The current position's notes stay even when keep lacks it.
        if (at.key() == Now || keep.contains(at.key()))
            ++at;
        else
            at = Notes.erase(at);
    }
}

TWorkspaceStatus::TNotes TWorkspaceStatus::Current() const {
    TNotes notes = Notes.value(Now);
    Pending.ApplyTo(notes);
    return notes;
}

QString TWorkspaceStatus::StatusLine() const {
    return Current().Info;
}

QString TWorkspaceStatus::SessionFileText(const QString &fileName) const {
    const QString note = Current().FileNote;
    return note.isEmpty() ? fileName : note;
}

std::optional<TSessionFileInfo> TWorkspaceStatus::LastLoadedFile() const {
    const std::optional<TRead> session = Current().Read;
    // The resource file wins only when read later, e.g. a session read with Order 3 and a resource
    // read with Order 5 give the resource's info.
    if (Resource && (!session || Resource->Order > session->Order))
        return Resource->Info;
    if (session)
        return session->Info;
    return std::nullopt;
}
