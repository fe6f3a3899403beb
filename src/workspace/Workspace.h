#pragma once

#include "ElementKind.h"
#include "ModifierKeys.h"
#include "Session.h"
#include "SessionHistory.h"
#include "WorkspaceStatus.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <array>

class TSettings;

// Which of the two sessions.
enum class TSessionRole {
    Device,  // the working session: fetched, edited, saved, sent
    Resource // read from a resource file; a source for dragging and viewing
};

// Why a session's slots are to be shown afresh.
enum class TContentChange {
    Loaded,   // a session file was read into it (open, clear, start-up, reload after saving)
    Refilled, // its content is as it was; the slots show it again (after a save, a missing
              // default session)
    Fetched,  // the device's session was fetched into it
    Dropped,  // elements were dropped into its slots
    Restored  // an undo or redo wrote an earlier or later content back
};

// The state of the session workspace that the pages, editors and tools share: the two
// sessions, which one the editors show, the selected slot of each kind, whether the shown
// element may be edited, the modifier keys, the edit copies, the session file names, and what
// the status texts are computed from (TWorkspaceStatus). Widget-free; it tells its observers
// through signals and follows the range-check setting.
//
// It also keeps the working session's history: every change of DeviceSession that reaches it
// (ElementEdited, RenameElement, ContentReplaced) becomes one undoable step, found by comparing
// the session with a copy of its texts taken after the step before. Callers name a step and
// bind several changes into one with TEditStep.
class TWorkspace : public QObject {
    Q_OBJECT
public:
    // rangeMessages receives the range-repair messages of both sessions' elements; the window
    // shows each in a message box.
    TWorkspace(TSettings &settings, const TMessageSink &rangeMessages, QObject *parent = nullptr);

    TSession &DeviceSession() { return Device; }
    TSession &ResourceSession() { return Resource; }
    TSession &Session(TSessionRole role) {
        return role == TSessionRole::Device ? Device : Resource;
    }

    // The session whose element the editors show.
    TSession &ShownSession() { return *Shown; }
    bool ShowsDeviceSession() const { return Shown == &Device; }
    void SetShownSession(TSessionRole role);

    // The slot (from 0) of each kind selected last; the editors write to these slots of
    // DeviceSession.
    int Cur(TElementKind kind) const { return Current[Index(kind)]; }
    int CurPreset() const { return Cur(TElementKind::Preset); }
    int CurPattern() const { return Cur(TElementKind::Pattern); }
    int CurRhythm() const { return Cur(TElementKind::Rhythm); }
    int CurChordSeq() const { return Cur(TElementKind::ChordSeq); }
    void SetCur(TElementKind kind, int slot);

    // True while the shown element may not be edited. Changed only by the edit page's
    // CanIEdit, through AllowEditing.
    bool EditLocked() const { return Locked; }
    void AllowEditing(bool allow);

    // The modifier keys held while the main window has the focus.
    const TModifierKeys &Keys() const { return KeyState; }
    void KeyDown(Qt::KeyboardModifiers mods);
    void KeyUp(Qt::KeyboardModifiers mods);
    void ClearKeys();

    // The edit copy of the pattern (pattern true) or rhythm under edit: DeviceSession's
    // element at CurPattern (CurRhythm) is copied into OrigPattern (OrigRhythm) and the
    // counter of expand clicks starts again from 0.
    void SetOrigPatRhy(bool pattern);
    int PatExpandTotal() const { return PatExpand; }
    int RhyExpandTotal() const { return RhyExpand; }
    void SetPatExpandTotal(int total) { PatExpand = total; }
    void SetRhyExpandTotal(int total) { RhyExpand = total; }

    // The file last loaded into or saved from DeviceSession, and the resource file.
    QString SessionFileName() const { return SessionFile; }
    void SetSessionFileName(const QString &fileName);
    QString ResourceFileName() const { return ResourceFile; }
    void SetResourceFileName(const QString &fileName);
    bool ResourceLoaded() const { return IsResourceLoaded; }
    void SetResourceLoaded(bool loaded);

    // --- Status texts, computed from the state (StatusChanged tells when to show them again) ---
    // The status line of the Backup and Edit pages: what was said last about the working
    // session as it is now (a device result, a repair, an editor's message).
    void WriteInfo(const QString &text);
    QString Info() const;
    // A text for the working session's file labels in place of its file name (a fetch that was
    // not saved, a send); empty: the name.
    void ShowSessionFileText(const QString &text);
    // The working session's file labels: the text shown for the content as it is now, else
    // the file's name; empty when no file names the session.
    QString SessionFileText() const;
    // A session file's information block was read into role's session.
    void FileRead(TSessionRole role, const TSessionFileInfo &info);
    // The file last loaded and still in use ("Last Loaded File").
    std::optional<TSessionFileInfo> LastLoadedFile() const { return Status.LastLoadedFile(); }
    // What is said while held (a device run) belongs to the content the run ends with.
    void HoldStatus();
    void ReleaseStatus();

    // Announces that role's content was replaced or is to be shown afresh. A changed working
    // session becomes an undoable step.
    void ContentReplaced(TSessionRole role, TContentChange change);

    // An editor or tool changed DeviceSession's element of kind at its selected slot: its line
    // texts are rebuilt from its values at once and observers are told (ElementChanged). The
    // change is an undoable step ("Edit Pattern 23" unless a TEditStep names it).
    void ElementEdited(TElementKind kind);

    // The user renamed DeviceSession's element slot of kind. Renames of one slot that follow
    // each other (typing a name) are one step.
    void RenameElement(TElementKind kind, int slot, const QString &name);

    // --- History of the working session ---
    QUndoStack &History() { return Steps; }
    // Undo and redo write the session's texts back and show them; nothing goes to the device.
    // The elements written back are marked unsent when they are the ones under edit.
    void Undo();
    void Redo();
    // The working session differs from what its file holds (the history's clean state, kept at
    // every position the file holds: after an undo back to an opened file's content it is
    // clean again).
    bool HasUnsavedChanges() const { return !Steps.isClean(); }
    // The working session now is what a file holds (open, save). Inside a step: when it ends.
    void MarkSaved();
    // Forgets every step: the working session as it is counts as saved (end of the start-up).
    void ResetHistory();
    // Steps opened inside each other are one; the outermost names it. quiet: the changes
    // inside become no step (a save that reads its file back). mergeKey: a following step
    // with the same key joins this one (a gesture: painting, a run of wheel steps).
    void BeginStep(const QString &text, const QString &mergeKey = QString(), bool quiet = false);
    void EndStep();
    // A key no other gesture of this run has.
    QString NewGestureKey();

    // The "Out" number of a kind: the device number under which its element is sent to the
    // buffer instead of its own slot ("Selected", 0, keeps the slot's own number). Patterns and
    // rhythms 21 to 40, chord sequences 1 to 5; presets have only one buffer and keep 0.
    int OutNumber(TElementKind kind) const { return OutNumbers[Index(kind)]; }
    void SetOutNumber(TElementKind kind, int number);

    // True while the working element of kind holds an edit the device's buffer has not taken
    // (the "SEND" marker).
    bool SendPending(TElementKind kind) const { return Pending[Index(kind)]; }
    void SetSendPending(TElementKind kind, bool on);

    // The pattern editor's type labels changed the type of the pattern under edit (the
    // randomiser rescales its pattern limits). oldType may lie outside 1..3 when the pattern was
    // read with range checking off.
    void PatternTypeEdited(int oldType, int newType) { emit PatternTypeChanged(oldType, newType); }

    // True after a fetch until the fetched session has been saved to a file (or replaced by one
    // that was loaded). A cancelled save or a declined backup leaves it set.
    bool FetchedUnsaved() const { return Unsaved; }
    void SetFetchedUnsaved(bool on);

signals:
    void CurrentChanged(TElementKind kind, int slot);
    void SessionFileNameChanged(const QString &fileName);
    void SessionReplaced(TSessionRole role, TContentChange change);
    void EditLockChanged(bool locked);
    // After every key press or release the window handles, and after ClearKeys.
    void KeysChanged();
    // A status text was written (also shown in a running command's progress).
    void InfoWritten(const QString &text);
    // A status text may read otherwise: the history moved, a note was written, a file was read
    // or named.
    void StatusChanged();
    // DeviceSession's element slot of kind was changed by an editor or tool (ElementEdited).
    void ElementChanged(TElementKind kind, int slot);
    void OutNumberChanged(TElementKind kind, int number);
    void SendPendingChanged(TElementKind kind, bool on);
    void PatternTypeChanged(int oldType, int newType);
    // Whether the working session holds changes that are not saved.
    void UnsavedChanged(bool unsaved);
    // An undo or redo wrote back DeviceSession's element slot of Kind (the first, when a step
    // changed several): the Edit page selects it.
    void StepRestored(TElementKind kind, int slot);

private:
    TWorkingState CaptureState() const;
    void FollowOutsideSteps();
    const TSessionStep &StepAt(int index) const;
    // Where the history is: the position the last done step leads to.
    THistoryPosition HistoryPosition() const;
    // The status and the clean state follow the history's position.
    void FollowPosition();
    // The session's file holds the content as it is now.
    void SetSaved();
    // The changes since the last step become one with Text (nothing when nothing changed).
    void Record(const QString &text, const QString &mergeKey = QString());
    // A record point: inside a step the step's end records; the first caller's text names a
    // step that has none.
    void Changed(const QString &defaultText, const QString &mergeKey = QString());
    void ApplyStep(const TSessionStep &step, bool undo);

    static int Index(TElementKind kind) { return static_cast<int>(kind); }

    TSettings &Settings;
    TSession Device;
    TSession Resource;
    TSession *Shown = &Device;
    std::array<int, ELEMENT_KIND_COUNT> Current{};
    bool Locked = false;
    TModifierKeys KeyState;
    int PatExpand = 0;
    int RhyExpand = 0;
    QString SessionFile;
    QString ResourceFile;
    bool IsResourceLoaded = false;
    TWorkspaceStatus Status;
    std::array<int, ELEMENT_KIND_COUNT> OutNumbers{};
    std::array<bool, ELEMENT_KIND_COUNT> Pending{};
    bool Unsaved = false;

    QUndoStack Steps;
    TWorkingState Shadow; // the working session as the last step left it
    int StepDepth = 0;
    QString StepText;
    QString StepKey;
    bool StepQuiet = false;
    bool SavedAtStepEnd = false;
    bool Restoring = false;
    bool Renewing = false;     // a file or fetch replaced the content inside the step
    bool KeepFileNote = false; // the step being recorded keeps the labels' note
    quint64 Gestures = 0;
    THistoryPosition Positions = 0;    // the last position given out
    THistoryPosition BasePosition = 0; // where the history starts
};

// A named step around changes of the working session: everything recorded while it lives is
// one undoable step, pushed when it ends.
class TEditStep {
public:
    TEditStep(TWorkspace &workspace, const QString &text, const QString &mergeKey = QString())
        : Ws(workspace) {
        Ws.BeginStep(text, mergeKey);
    }
    ~TEditStep() { Ws.EndStep(); }
    TEditStep(const TEditStep &) = delete;
    TEditStep &operator=(const TEditStep &) = delete;

    // Changes inside become no step.
    static TEditStep Quiet(TWorkspace &workspace) { return TEditStep(workspace); }

private:
    explicit TEditStep(TWorkspace &workspace) : Ws(workspace) {
        Ws.BeginStep(QString(), QString(), true);
    }
    TWorkspace &Ws;
};
